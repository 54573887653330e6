/*
 * Keeps a Chipmunk body and a scene node in step. Changes of world, kind or shapes pass through
 * requestSync, which runs syncToSpace at once or queues it while a world is locked. m_world is the
 * world the body should be in, m_spaceWorld the one whose space holds it now, and syncToSpace
 * brings the two together. Around a step, beforeStep feeds the node's pose to the body, Chipmunk
 * calls velocityFunc and positionFunc, and afterStep writes a dynamic body back to its node or
 * pins a kinematic one on m_target.
 */
#include "physics/PhysicsBody.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/Log.h"
#include "core/Node.h"
#include "physics/PhysicsShapeCircle.h"
#include "physics/PhysicsShapePolygon.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kRadToDeg = 180.0f / static_cast<float>(CP_PI);

// The direction in which the transform sends the x axis, in radians: a = 0, b = 1 gives a quarter
// turn.
float angleOf(const AffineTransform& t) { return std::atan2(t.b, t.a); }

// The shortest turn from one angle to another, so a node spun past 180° does not whirl back.
float wrapAngle(float radians) {
    // fmod keeps the sign of its input, so the remainder lies within one full turn either way and
    // one correction is enough: 350° becomes -10°, and -350° becomes 10°.
    const float twoPi = 2 * static_cast<float>(CP_PI);
    radians = std::fmod(radians, twoPi);
    if (radians > static_cast<float>(CP_PI)) radians -= twoPi;
    if (radians < -static_cast<float>(CP_PI)) radians += twoPi;
    return radians;
}

// Shortens a vector without turning it: (30, 40) has length 50, so a limit of 10 gives (6, 8). A
// limit that is not finite means no limit.
cpVect clampLength(cpVect v, float limit) {
    if (!std::isfinite(limit)) return v;
    cpFloat length = cpvlength(v);
    if (length <= limit) return v;
    return length > 0 ? cpvmult(v, limit / length) : v;
}

// Cuts the size and keeps the sign: -8 with a limit of 5 becomes -5.
cpFloat clampMagnitude(cpFloat w, float limit) {
    if (!std::isfinite(limit) || std::fabs(w) <= limit) return w;
    return std::copysign(static_cast<cpFloat>(limit), w);
}

// Chipmunk aborts the process on a position or speed it cannot use (its assertions are on), and
// a place beyond this turns into one after a subtraction or a division by the step.
constexpr float kMaxCoordinate = 1e7f;

bool isUsable(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// A null shape gives a null body, so createCircle, createPolygon and createBox return null when
// their shape could not be made.
PhysicsBody* bodyWithShape(PhysicsShape* shape) {
    if (!shape) return nullptr;
    PhysicsBody* body = PhysicsBody::create();
    body->addShape(shape);
    return body;
}
}  // namespace

// Mass 1 and an infinite moment only hold until updateMassAndMoment sets values from the shapes.
PhysicsBody::PhysicsBody() { adoptCpBody(CpBodyPtr(cpBodyNew(1, INFINITY))); }

// The user data is how the static callbacks find this object, and a new cpBody has neither it nor
// the callbacks, so every replacement must come through here. The assignment frees the previous
// cpBody.
void PhysicsBody::adoptCpBody(CpBodyPtr body) {
    m_cpBody = std::move(body);
    cpBodySetUserData(m_cpBody.get(), this);
    cpBodySetVelocityUpdateFunc(m_cpBody.get(), &PhysicsBody::velocityFunc);
    cpBodySetPositionUpdateFunc(m_cpBody.get(), &PhysicsBody::positionFunc);
}

// The order matters: the body leaves its space first, then the shapes let go of their Chipmunk
// halves, and m_cpBody is freed last, as a member, after this block has run.
PhysicsBody::~PhysicsBody() {
    assert(!m_syncQueued && "PhysicsBody destroyed while the world still holds a change for it");
    PhysicsWorld* world = m_world;
    m_world = nullptr;
    if (world) world->removeBody(this);
    if (m_spaceWorld) leaveSpace();
    for (PhysicsShape* shape : m_shapes) {
        shape->setBody(nullptr);
        shape->dropCpShape();
        shape->release();
    }
    // These shapes left m_shapes but still hold the retain from addShape, because no sync has
    // released them yet.
    for (PhysicsShape* shape : m_removedShapes) {
        shape->dropCpShape();
        shape->release();
    }
}

PhysicsBody* PhysicsBody::create() { return createWithInit<PhysicsBody>(); }

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return bodyWithShape(PhysicsShapeCircle::create(radius, material, offset));
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    return bodyWithShape(PhysicsShapePolygon::create(points, count, material, offset));
}

// The corners lie around the origin: a 40 by 20 box runs from (-20, -10) to (20, 10) before the
// offset.
PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    float w = size.width / 2, h = size.height / 2;
    const Vec2 corners[4] = {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
    return createPolygon(corners, 4, material, offset);
}

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape) return nullptr;
    if (shape->getBody() == this) return shape;
    // A shape removed during a step has no body any more but stays in the space until the sync, so
    // isInSpace is checked too; it can be added again after that.
    if (shape->getBody() || shape->isInSpace()) {
        log("PhysicsBody::addShape: the shape belongs to another body");
        return nullptr;
    }
    shape->retain();
    shape->setBody(this);
    // rescaleShapes returns early while the scale is unchanged, so a shape added later has to take
    // the current scale here.
    shape->setScale(m_scaleX, m_scaleY);
    m_shapes.push_back(shape);
    updateMassAndMoment();
    requestSync();
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it == m_shapes.end()) return;
    m_shapes.erase(it);
    shape->setBody(nullptr);
    // Still retained: it leaves the space at the next sync.
    m_removedShapes.push_back(shape);
    updateMassAndMoment();
    requestSync();
}

void PhysicsBody::removeAllShapes() {
    while (!m_shapes.empty()) removeShape(m_shapes.back());
}

// Only the flag changes here; applyKind switches the Chipmunk type during the sync, since Chipmunk
// refuses that in a locked space.
void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == m_dynamic) return;
    m_dynamic = dynamic;
    requestSync();
}

void PhysicsBody::setRotationEnable(bool enable) {
    m_rotationEnabled = enable;
    updateMassAndMoment();
}

// A speed that is not finite stops a debug build; with asserts compiled out the call is ignored
// and the old speed stays.
void PhysicsBody::setVelocity(const Vec2& velocity) {
    assert(std::isfinite(velocity.x) && std::isfinite(velocity.y) && "PhysicsBody::setVelocity: not finite");
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
    cpBodySetVelocity(m_cpBody.get(), cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    cpVect v = cpBodyGetVelocity(m_cpBody.get());
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void PhysicsBody::setAngularVelocity(float velocity) {
    if (std::isfinite(velocity)) cpBodySetAngularVelocity(m_cpBody.get(), velocity);
}

float PhysicsBody::getAngularVelocity() const { return static_cast<float>(cpBodyGetAngularVelocity(m_cpBody.get())); }

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    if (!m_dynamic || !std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
    // Chipmunk reads this impulse in the body's own axes: on a body turned by 90°, (1, 0) pushes
    // along the world's +y.
    cpBodyApplyImpulseAtLocalPoint(m_cpBody.get(), cpv(impulse.x, impulse.y), cpvzero);
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(m_cpBody.get());
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Chipmunk's angle and the node's rotation have opposite signs: a body at +π/2 reports -90. Full
// turns are not wrapped away.
float PhysicsBody::getRotation() const { return -static_cast<float>(cpBodyGetAngle(m_cpBody.get())) * kRadToDeg; }

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) m_teleport = true;
    requestSync();
}

// The body moves to the new offset at the next beforeStep, as a jump and not as a push.
void PhysicsBody::setPositionOffset(const Vec2& offset) {
    m_positionOffset = offset;
    m_teleport = true;
}

// The mask setters reach only the shapes present now; a shape added later keeps its own. The
// getters answer for the first shape, or with the filter's default when there is none.
void PhysicsBody::setCategoryBitmask(int bitmask) {
    for (PhysicsShape* s : m_shapes) s->setCategoryBitmask(bitmask);
}
int PhysicsBody::getCategoryBitmask() const {
    return m_shapes.empty() ? static_cast<int>(PhysicsFilter().category) : m_shapes.front()->getCategoryBitmask();
}
void PhysicsBody::setCollisionBitmask(int bitmask) {
    for (PhysicsShape* s : m_shapes) s->setCollisionBitmask(bitmask);
}
int PhysicsBody::getCollisionBitmask() const {
    return m_shapes.empty() ? static_cast<int>(PhysicsFilter().collision) : m_shapes.front()->getCollisionBitmask();
}
void PhysicsBody::setContactTestBitmask(int bitmask) {
    for (PhysicsShape* s : m_shapes) s->setContactTestBitmask(bitmask);
}
int PhysicsBody::getContactTestBitmask() const {
    return m_shapes.empty() ? static_cast<int>(PhysicsFilter().contactTest) : m_shapes.front()->getContactTestBitmask();
}
void PhysicsBody::setGroup(int group) {
    for (PhysicsShape* s : m_shapes) s->setGroup(group);
}
int PhysicsBody::getGroup() const { return m_shapes.empty() ? 0 : m_shapes.front()->getGroup(); }

void PhysicsBody::setNode(Node* node) {
    m_node = node;
    m_teleport = true;
}

// Null just removes the body. If the old world is locked, m_spaceWorld still names it after
// removeFromWorld, and the queued sync later leaves that space and joins the new one.
void PhysicsBody::addToWorld(PhysicsWorld* world) {
    if (m_world == world) return;
    removeFromWorld();
    m_world = world;
    if (!m_world) return;
    m_teleport = true;
    m_world->addBody(this);
    requestSync();
}

void PhysicsBody::removeFromWorld() {
    if (!m_world) return;
    PhysicsWorld* world = m_world;
    // Cleared before the sync, which leaves the space because m_spaceWorld and m_world then
    // differ.
    m_world = nullptr;
    world->removeBody(this);
    requestSync();
}

// Drops all ties to a world's space without a single remove call on it. The cpBody is replaced as
// well, because the old one still points into that space.
void PhysicsBody::abandonSpace(PhysicsWorld* world) {
    if (m_world == world) m_world = nullptr;
    if (m_spaceWorld != world) return;
    m_spaceWorld = nullptr;
    m_teleport = true;
    // The shapes are rebuilt for the fresh body when it joins a space again.
    for (auto* list : {&m_shapes, &m_removedShapes}) {
        for (PhysicsShape* shape : *list) {
            shape->setInSpace(false);
            shape->dropCpShape();
        }
    }
    renewCpBody();
}

void PhysicsBody::renewCpBody() {
    cpBody* old = m_cpBody.get();
    CpBodyPtr fresh(cpBodyNew(1, INFINITY));
    // The type goes first: turning a body kinematic zeroes its speeds in Chipmunk, which would
    // wipe the velocities copied below.
    cpBodySetType(fresh.get(), cpBodyGetType(old));
    cpBodySetPosition(fresh.get(), cpBodyGetPosition(old));
    cpBodySetAngle(fresh.get(), cpBodyGetAngle(old));
    cpBodySetVelocity(fresh.get(), cpBodyGetVelocity(old));
    cpBodySetAngularVelocity(fresh.get(), cpBodyGetAngularVelocity(old));
    // Freeing the old body reads nothing of the freed space.
    adoptCpBody(std::move(fresh));
    updateMassAndMoment();
}

// Chipmunk forbids adding and removing while a space is stepping, so a change made in a collision
// callback has to wait. The space that holds the body is asked first, then the one it is meant to
// join.
void PhysicsBody::requestSync() {
    PhysicsWorld* locked = nullptr;
    if (m_spaceWorld && m_spaceWorld->isLocked()) locked = m_spaceWorld;
    else if (m_world && m_world->isLocked()) locked = m_world;
    if (locked) {
        locked->queueSync(this);
        return;
    }
    syncToSpace();
}

// Brings the space in line with the wanted state, and does nothing harmful when called twice. The
// old space is left first, the body joins before its shapes, and the mass comes last because a
// switch to dynamic makes Chipmunk recompute it.
void PhysicsBody::syncToSpace() {
    bool wanted = isActive();
    if (m_spaceWorld && (!wanted || m_spaceWorld != m_world)) leaveSpace();
    for (PhysicsShape* shape : m_removedShapes) {
        // After leaveSpace the in-space flag is already false, so no shape is removed twice.
        if (shape->isInSpace() && m_spaceWorld) cpSpaceRemoveShape(m_spaceWorld->getCpSpace(), shape->getCpShape());
        shape->setInSpace(false);
        shape->dropCpShape();
        shape->release();
    }
    m_removedShapes.clear();
    applyKind();
    if (wanted && !m_spaceWorld) joinSpace(m_world);
    addMissingShapes();
    updateMassAndMoment();
}

// Takes out the shapes before the body they hang on, including those still waiting in
// m_removedShapes.
void PhysicsBody::leaveSpace() {
    cpSpace* space = m_spaceWorld->getCpSpace();
    for (auto* list : {&m_shapes, &m_removedShapes}) {
        for (PhysicsShape* shape : *list) {
            if (shape->isInSpace()) cpSpaceRemoveShape(space, shape->getCpShape());
            shape->setInSpace(false);
        }
    }
    cpSpaceRemoveBody(space, m_cpBody.get());
    m_spaceWorld = nullptr;
    // Whatever happened to the node meanwhile, the body starts again where the node is.
    m_teleport = true;
}

// Also changes state: m_poseRefused limits the log to one line per spell of bad poses, and a
// usable pose arms it again.
bool PhysicsBody::isUsablePose(const Pose& pose) {
    bool usable = isUsable(pose.position.x) && isUsable(pose.position.y) && std::isfinite(pose.angle) &&
                  isUsable(pose.scaleX) && isUsable(pose.scaleY);
    if (!usable && !m_poseRefused) log("PhysicsBody %d: its node is at an unusable place; the body stays put", m_tag);
    m_poseRefused = !usable;
    return usable;
}

void PhysicsBody::joinSpace(PhysicsWorld* world) {
    if (m_node) {
        Pose pose = poseFromNode();
        if (!isUsablePose(pose)) {
            // The body joins where it already is. m_teleport is not cleared, so a pending jump
            // happens at the first usable pose.
            cpSpaceAddBody(world->getCpSpace(), m_cpBody.get());
            m_spaceWorld = world;
            return;
        }
        // m_spaceWorld is still null here, so this only records the scale; syncToSpace adds the
        // shapes afterwards, at the right size.
        rescaleShapes(pose.scaleX, pose.scaleY);
        teleport(pose);
    }
    cpSpaceAddBody(world->getCpSpace(), m_cpBody.get());
    m_spaceWorld = world;
}

void PhysicsBody::applyKind() {
    // A body that is not dynamic is kinematic rather than static, since followNode moves it by
    // giving it a velocity.
    cpBodyType wanted = m_dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC;
    if (cpBodyGetType(m_cpBody.get()) != wanted) cpBodySetType(m_cpBody.get(), wanted);
}

void PhysicsBody::addMissingShapes() {
    if (!m_spaceWorld) return;
    for (PhysicsShape* shape : m_shapes) {
        if (shape->isInSpace()) continue;
        cpShape* cp = shape->buildFor(m_cpBody.get());
        // A shape that yields nothing to add stays marked as outside the space and is tried again
        // at the next call.
        if (!cp) continue;
        cpSpaceAddShape(m_spaceWorld->getCpSpace(), cp);
        shape->setInSpace(true);
    }
}

// Takes the shapes out and adds them again at the new scale. It works on the space directly
// instead of through requestSync, so it must run outside a step.
void PhysicsBody::rescaleShapes(float sx, float sy) {
    if (sx == m_scaleX && sy == m_scaleY) return;
    m_scaleX = sx;
    m_scaleY = sy;
    // What the shapes touch now; removing them ends those contacts, so note them first.
    std::vector<std::pair<const PhysicsShape*, const PhysicsShape*>> touching;
    if (m_spaceWorld)
        for (PhysicsShape* shape : m_shapes)
            for (const PhysicsShape* other : m_spaceWorld->touchingShapes(shape)) touching.emplace_back(shape, other);
    for (PhysicsShape* shape : m_shapes) {
        if (shape->isInSpace()) cpSpaceRemoveShape(m_spaceWorld->getCpSpace(), shape->getCpShape());
        shape->setInSpace(false);
        shape->setScale(sx, sy);
    }
    for (const auto& [a, b] : touching) m_spaceWorld->carryContact(a, b);
    addMissingShapes();
    updateMassAndMoment();
}

// Sums the shapes afresh, so masses 2 and 3 give 5. The totals are kept for a kinematic body too,
// but Chipmunk accepts a mass only on a dynamic one, hence the early return.
void PhysicsBody::updateMassAndMoment() {
    m_mass = 0;
    m_moment = 0;
    for (const PhysicsShape* s : m_shapes) {
        m_mass += s->getMass();
        m_moment += s->getMoment();
    }
    if (cpBodyGetType(m_cpBody.get()) != CP_BODY_TYPE_DYNAMIC) return;
    // Chipmunk needs a positive mass; a body without density still moves as a unit mass.
    cpBodySetMass(m_cpBody.get(), m_mass > 0 ? m_mass : 1.0);
    // An infinite moment is how rotation is locked: no impulse or torque can then change the spin.
    cpBodySetMoment(m_cpBody.get(), m_rotationEnabled ? (m_moment > 0 ? m_moment : 1.0) : INFINITY);
}

PhysicsBody::Pose PhysicsBody::poseFromNode() const {
    AffineTransform t = m_node->getNodeToWorldTransform();
    Pose pose;
    // The anchor point is a place and takes the whole transform; the offset is a direction and
    // takes no translation.
    pose.position = t.apply(m_node->getAnchorPointInPoints()) + t.applyVector(m_positionOffset);
    pose.angle = angleOf(t);
    // The scales are the lengths of the transformed axes: a = 0, b = 2 is a quarter turn at scale
    // 2.
    pose.scaleX = std::sqrt(t.a * t.a + t.b * t.b);
    pose.scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    // A negative determinant means a mirrored node, and the flip is always put on y. A node
    // flipped in x (a = -1, d = 1) thus reads as a half turn with scaleY -1, which is the same
    // picture.
    if (t.a * t.d - t.b * t.c < 0) pose.scaleY = -pose.scaleY;
    return pose;
}

void PhysicsBody::teleport(const Pose& pose) {
    cpBodySetPosition(m_cpBody.get(), cpv(pose.position.x, pose.position.y));
    cpBodySetAngle(m_cpBody.get(), pose.angle);
    // A kinematic body's speed comes from followNode and would carry it away from the new place; a
    // dynamic body keeps its speed through the jump.
    if (!m_dynamic) {
        cpBodySetVelocity(m_cpBody.get(), cpvzero);
        cpBodySetAngularVelocity(m_cpBody.get(), 0);
    }
    m_target = pose;
    m_teleport = false;
    rememberNode();
}

void PhysicsBody::followNode(const Pose& pose, float dt) {
    // A node moved by actions lends its body the speed of that move, so the body pushes what it meets.
    cpVect here = cpBodyGetPosition(m_cpBody.get());
    cpFloat angle = cpBodyGetAngle(m_cpBody.get());
    // A body at 170° and a node at -170° differ by -340°, which wraps to a turn of 20°. The target
    // below becomes 190°, continuing the body's own angle.
    float turn = wrapAngle(pose.angle - static_cast<float>(angle));
    // The speed that covers the distance in exactly one step: 10 units with dt 0.1 give 100 per
    // second. dt must not be zero.
    cpBodySetVelocity(m_cpBody.get(), cpv((pose.position.x - here.x) / dt, (pose.position.y - here.y) / dt));
    cpBodySetAngularVelocity(m_cpBody.get(), turn / dt);
    m_target = pose;
    m_target.angle = static_cast<float>(angle) + turn;
}

void PhysicsBody::beforeStep(float dt) {
    if (!m_node || !m_spaceWorld) return;
    Pose pose = poseFromNode();
    if (!isUsablePose(pose)) {
        // Without this the body would coast on with the speed of its previous move.
        if (!m_dynamic) cpBodySetVelocity(m_cpBody.get(), cpvzero);
        return;
    }
    rescaleShapes(pose.scaleX, pose.scaleY);
    // rememberNode stored the values the body last wrote, so a difference means that something
    // else moved the node. Only local values count: a moving parent does not make a dynamic body
    // jump.
    bool moved = m_node->getPosition() != m_nodePosition || m_node->getRotation() != m_nodeRotation;
    if (m_teleport || (m_dynamic && moved)) teleport(pose);
    else if (!m_dynamic) followNode(pose, dt);
}

void PhysicsBody::afterStep() {
    if (!m_node || !m_spaceWorld) return;
    if (m_dynamic) {
        writeNode();
        return;
    }
    // Integrating the velocity leaves small rounding errors; setting the target outright keeps
    // them from adding up over many steps.
    cpBodySetPosition(m_cpBody.get(), cpv(m_target.position.x, m_target.position.y));
    cpBodySetAngle(m_cpBody.get(), m_target.angle);
}

void PhysicsBody::writeNode() {
    cpVect p = cpBodyGetPosition(m_cpBody.get());
    float angle = static_cast<float>(cpBodyGetAngle(m_cpBody.get()));
    // Undoes the offset of poseFromNode: (10, 0) at scale 2 and a body angle of 90° becomes (0,
    // 20), so a body at (100, 100) puts the anchor at (100, 80).
    Vec2 offset(m_positionOffset.x * m_scaleX, m_positionOffset.y * m_scaleY);
    Vec2 anchor = Vec2(static_cast<float>(p.x), static_cast<float>(p.y)) - offset.rotateByAngle(Vec2(), angle);
    Node* parent = m_node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(anchor) : anchor;
    // Under a parent at an unusable place there is no local place for the body: the node keeps its own.
    if (std::isnan(local.x) || std::isnan(local.y)) return;
    // Such a node is placed by its corner, not by its anchor point.
    if (m_node->isIgnoreAnchorPointForPosition()) local -= m_node->getAnchorPointInPoints();
    m_node->setPosition(local);
    if (m_rotationEnabled) {
        // The body's angle is a world angle and the node's is relative to its parent: body 90° and
        // parent 30° give a node rotation of -60.
        float parentAngle = parent ? angleOf(parent->getNodeToWorldTransform()) : 0;
        m_node->setRotation(-(angle - parentAngle) * kRadToDeg);
    }
    // Otherwise the next beforeStep would take this write for an outside move and teleport the
    // body.
    rememberNode();
}

void PhysicsBody::rememberNode() {
    if (!m_node) return;
    m_nodePosition = m_node->getPosition();
    m_nodeRotation = m_node->getRotation();
}

void PhysicsBody::velocityFunc(cpBody* cpBody, cpVect gravity, cpFloat damping, cpFloat dt) {
    auto* self = static_cast<PhysicsBody*>(cpBodyGetUserData(cpBody));
    // A kinematic body keeps the speed followNode gave it, free of gravity, damping and limits, or
    // it would miss its target.
    if (!self || cpBodyGetType(cpBody) != CP_BODY_TYPE_DYNAMIC) return;
    cpBodyUpdateVelocity(cpBody, self->m_gravityEnabled ? gravity : cpvzero, damping, dt);
    // Dividing by 1 + dt * damping slows the body but cannot reverse it, however large a positive
    // damping is: dt 0.1 and damping 5 turn a speed of 30 into 20.
    cpVect v = cpvmult(cpBodyGetVelocity(cpBody), 1.0 / (1.0 + dt * self->m_linearDamping));
    cpFloat w = cpBodyGetAngularVelocity(cpBody) / (1.0 + dt * self->m_angularDamping);
    cpBodySetVelocity(cpBody, clampLength(v, self->m_velocityLimit));
    cpBodySetAngularVelocity(cpBody, clampMagnitude(w, self->m_angularVelocityLimit));
}

void PhysicsBody::positionFunc(cpBody* cpBody, cpFloat dt) {
    // The solver may have pushed the body past its limit since the velocity step; the limit still holds.
    auto* self = static_cast<PhysicsBody*>(cpBodyGetUserData(cpBody));
    if (self && cpBodyGetType(cpBody) == CP_BODY_TYPE_DYNAMIC) {
        cpBodySetVelocity(cpBody, clampLength(cpBodyGetVelocity(cpBody), self->m_velocityLimit));
        cpBodySetAngularVelocity(cpBody, clampMagnitude(cpBodyGetAngularVelocity(cpBody), self->m_angularVelocityLimit));
    }
    // Runs for kinematic bodies too; this is what carries them towards m_target during the step.
    cpBodyUpdatePosition(cpBody, dt);
}

}  // namespace engine
