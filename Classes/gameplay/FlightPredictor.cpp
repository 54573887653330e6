/*
 * Works out an arrow's flight by simulating it in a private Chipmunk space. predict() builds the
 * arrow from its body definition, copies the active bodies of the stage with a Role on each copied
 * shape, and lets fly() step the copy. Contacts go through onBegin() to meet(), which updates a
 * State that fly() reads after each step to decide whether to go on. The stage is copied once, so
 * the prediction rests on poses and speeds at the time of the call. overlaps() instead queries the
 * live space, to tell whether an arrow would stick in something solid.
 */
#include "gameplay/FlightPredictor.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdint>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFilter.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QuietSpace.h"
#include "gameplay/Arrow.h"
#include "gameplay/GameObject.h"
#include "gameplay/PhysicsShapeCache.h"

using engine::PhysicsFilter;
using engine::Vec2;

namespace {

// What a copied shape does to the flying arrow (kept in the shape's user data).
enum class Role : intptr_t { kArrow = 1, kSolid, kSwitch, kStopUnlessStar, kStop, kStar };

// One polygon of the arrow, already scaled, with the filter and surface values of its fixture.
struct ArrowPart {
    std::vector<cpVect> verts;
    PhysicsFilter filter;
    float elasticity = 0, friction = 0;
};

// The arrow's outline as the body definitions give it, at the size the arrow is shown.
std::vector<ArrowPart> arrowParts() {
    std::vector<ArrowPart> parts;
    PhysicsShapeCache::BodyDef* def = PhysicsShapeCache::getInstance()->getBodyDef("Arrow");
    if (!def) return parts;
    for (const auto& fixture : def->fixtures) {
        if (fixture->fixtureType != PhysicsShapeCache::FixtureData::Polygon) continue;
        for (const auto& polygon : fixture->polygons) {
            ArrowPart part;
            // The definition is in unscaled units: with a scale of 0.25 the vertex (40, 8) becomes
            // (10, 2).
            for (const Vec2& v : polygon->vertices) part.verts.push_back(cpv(v.x * Arrow::kScale, v.y * Arrow::kScale));
            part.filter = {static_cast<uint32_t>(fixture->categoryMask), static_cast<uint32_t>(fixture->collisionMask),
                           static_cast<uint32_t>(fixture->contactTestMask), fixture->group};
            part.elasticity = fixture->restitution;
            part.friction = fixture->friction;
            // Fewer than three points enclose no area and make no polygon.
            if (part.verts.size() >= 3) parts.push_back(std::move(part));
        }
    }
    return parts;
}

// Sorts a stage shape by what it does to the arrow. Role{} is 0, which no enumerator has, and
// means no effect: copyBody() leaves such a shape out.
Role roleOf(const engine::PhysicsShape& shape, const PhysicsFilter& arrow) {
    const int category = shape.getCategoryBitmask();
    // Other arrows and blasts never touch the shot's flight.
    if (category & (categoryBits(Category::Arrow) | categoryBits(Category::Explode))) return Role{};
    // Physical collision is checked first. Only pairs that pass through each other but report the
    // contact reach the choice by category below.
    if (PhysicsFilter::collides(arrow, shape.getFilter()))
        return category == categoryBits(Category::Toggle) ? Role::kSwitch : Role::kSolid;
    if (!PhysicsFilter::reportsContact(arrow, shape.getFilter())) return Role{};
    switch (static_cast<Category>(category)) {
        case Category::Girl:
        case Category::Box:
        case Category::Bomb: return Role::kStopUnlessStar;
        case Category::Fire: return Role::kStop;
        case Category::Star: return Role::kStar;
        default: return Role{};
    }
}

// Valid for shapes of the scratch space only: on the live stage the same user data holds an
// engine::PhysicsShape pointer.
Role roleOf(const cpShape* shape) { return static_cast<Role>(reinterpret_cast<intptr_t>(cpShapeGetUserData(shape))); }

// Vertices, offset and radius are relative to the body, so they are copied unchanged; the pose is
// set on the body. The raw constructor builds no new hull, which suits vertices that already come
// from a valid polygon.
cpShape* copyShape(const engine::PhysicsShape& shape, cpBody* body) {
    cpShape* source = shape.getCpShape();
    if (shape.getType() == engine::PhysicsShape::Type::Circle)
        return cpCircleShapeNew(body, cpCircleShapeGetRadius(source), cpCircleShapeGetOffset(source));
    std::vector<cpVect> verts(static_cast<size_t>(cpPolyShapeGetCount(source)));
    for (size_t i = 0; i < verts.size(); ++i) verts[i] = cpPolyShapeGetVert(source, static_cast<int>(i));
    return cpPolyShapeNewRaw(body, static_cast<int>(verts.size()), verts.data(), cpPolyShapeGetRadius(source));
}

// The flight's own small world; everything in it is freed with it.
class ScratchSpace {
public:
    // Adds up over the whole flight and is never reset, so one ScratchSpace serves one flight.
    struct State {
        int bounces = 0;
        bool stopped = false;
        bool star = false;
    };

    explicit ScratchSpace(Vec2 gravity) : m_space(engine::newQuietSpace()), m_gravity(cpv(gravity.x, gravity.y)) {
        cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space);
        handler->beginFunc = &ScratchSpace::onBegin;
        // The handler keeps the address of m_state, so the object must not be copied or moved.
        handler->userData = &m_state;
    }
    ~ScratchSpace() {
        // Shapes go before their bodies, and the space last. The membership checks are needed
        // because a hit switch has already left the space and static copies were never added as
        // bodies.
        for (cpShape* shape : m_shapes) {
            if (cpSpaceContainsShape(m_space, shape)) cpSpaceRemoveShape(m_space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : m_bodies) {
            if (cpSpaceContainsBody(m_space, body)) cpSpaceRemoveBody(m_space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(m_space);
    }
    ScratchSpace(const ScratchSpace&) = delete;
    ScratchSpace& operator=(const ScratchSpace&) = delete;

    const State& state() const { return m_state; }
    void setGravity(bool on) { cpSpaceSetGravity(m_space, on ? m_gravity : cpvzero); }
    void step() { cpSpaceStep(m_space, engine::PhysicsWorld::kFixedStep); }

    cpBody* addArrow(const std::vector<ArrowPart>& parts, Vec2 centre, float angle) {
        // Infinite moment means no contact can spin the arrow; its angle comes from flyStep()
        // alone. The mass of 1 does not matter for the fall, as gravity accelerates all masses
        // alike.
        cpBody* body = keep(cpBodyNew(1, INFINITY));
        cpBodySetPosition(body, cpv(centre.x, centre.y));
        cpBodySetAngle(body, angle);
        cpSpaceAddBody(m_space, body);
        for (const ArrowPart& part : parts) {
            cpShape* shape = cpPolyShapeNewRaw(body, static_cast<int>(part.verts.size()), part.verts.data(), 0);
            cpShapeSetElasticity(shape, part.elasticity);
            cpShapeSetFriction(shape, part.friction);
            add(shape, Role::kArrow);
        }
        return body;
    }

    void copyStage(const engine::PhysicsWorld& world, const PhysicsFilter& arrow) {
        for (engine::PhysicsBody* body : world.getBodies())
            if (body && body->isActive()) copyBody(*body, arrow);
    }

private:
    void copyBody(const engine::PhysicsBody& body, const PhysicsFilter& arrow) {
        cpBody* copy = nullptr;
        for (engine::PhysicsShape* shape : body.getShapes()) {
            // Shapes that are null, out of their space or without a Chipmunk shape count as having
            // no effect.
            Role role = shape && shape->isInSpace() && shape->getCpShape() ? roleOf(*shape, arrow) : Role{};
            if (role == Role{}) continue;
            // The body is made at the first shape that matters, so a body with none leaves nothing
            // behind.
            if (!copy) copy = copyPose(body);
            cpShape* clone = copyShape(*shape, copy);
            cpShapeSetElasticity(clone, cpShapeGetElasticity(shape->getCpShape()));
            cpShapeSetFriction(clone, cpShapeGetFriction(shape->getCpShape()));
            // What stops or powers the arrow lets it through; the contact is what counts.
            if (role != Role::kSolid && role != Role::kSwitch) cpShapeSetSensor(clone, cpTrue);
            add(clone, role);
        }
    }

    // Still bodies become static (cheap to step past); moving ones keep moving as they do now.
    cpBody* copyPose(const engine::PhysicsBody& body) {
        cpBody* source = body.getCpBody();
        cpVect v = cpBodyGetVelocity(source);
        cpFloat w = cpBodyGetAngularVelocity(source);
        bool still = v.x == 0 && v.y == 0 && w == 0;
        // A kinematic body keeps its velocity whatever gravity or contacts do, so the arrow
        // bounces off a moving object without pushing it. A static body may carry shapes without
        // being added to the space.
        cpBody* copy = keep(still ? cpBodyNewStatic() : cpBodyNewKinematic());
        cpBodySetPosition(copy, cpBodyGetPosition(source));
        cpBodySetAngle(copy, cpBodyGetAngle(source));
        if (!still) {
            cpBodySetVelocity(copy, v);
            cpBodySetAngularVelocity(copy, w);
            cpSpaceAddBody(m_space, copy);
        }
        return copy;
    }

    // Hands the body to m_bodies, whose entries the destructor frees.
    cpBody* keep(cpBody* body) {
        m_bodies.push_back(body);
        return body;
    }

    // Takes ownership of the shape. No filter is set on it: roleOf() has already left out what the
    // arrow would ignore, and onBegin() sorts out the rest.
    void add(cpShape* shape, Role role) {
        cpShapeSetUserData(shape, reinterpret_cast<cpDataPointer>(static_cast<intptr_t>(role)));
        m_shapes.push_back(shape);
        cpSpaceAddShape(m_space, shape);
    }

    static cpBool onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data) {
        CP_ARBITER_GET_SHAPES(arbiter, a, b);
        // Chipmunk may give the pair in either order; after the swap a is the arrow if either one
        // is. Pairs of two stage shapes or two arrow parts are refused, so the copied objects do
        // not affect one another.
        if (roleOf(a) != Role::kArrow) std::swap(a, b);
        if (roleOf(a) != Role::kArrow || roleOf(b) == Role::kArrow) return cpFalse;
        return meet(*static_cast<State*>(data), space, b);
    }

    // The game's contact handlers, as far as they change the flight.
    static cpBool meet(State& state, cpSpace* space, cpShape* other) {
        // Runs when two shapes begin to touch, not for as long as they stay in touch. cpTrue lets
        // the arrow bounce, cpFalse lets it pass.
        switch (roleOf(other)) {
            case Role::kSwitch:
                // The switch goes out of play once the step that hit it is over.
                cpSpaceAddPostStepCallback(space, &ScratchSpace::removeBody, cpShapeGetBody(other), nullptr);
                ++state.bounces;
                return cpTrue;
            case Role::kSolid: ++state.bounces; return cpTrue;
            // Order matters: star then box flies on, box then star stays stopped, as stopped is
            // never cleared.
            case Role::kStopUnlessStar: state.stopped = state.stopped || !state.star; return cpFalse;
            // A fire stops the arrow even with the star.
            case Role::kStop: state.stopped = true; return cpFalse;
            case Role::kStar: state.star = true; return cpFalse;
            default: return cpFalse;
        }
    }

    // Runs after the step, because the space is locked while it steps. The shapes leave the space
    // but stay in m_shapes for the destructor to free.
    static void removeBody(cpSpace* space, void* key, void*) {
        cpBodyEachShape(static_cast<cpBody*>(key), [](cpBody*, cpShape* shape, void* s) {
            if (cpSpaceContainsShape(static_cast<cpSpace*>(s), shape)) cpSpaceRemoveShape(static_cast<cpSpace*>(s), shape);
        }, space);
    }

    cpSpace* m_space;
    cpVect m_gravity;
    State m_state;
    std::vector<cpBody*> m_bodies;
    std::vector<cpShape*> m_shapes;
};

float angleOf(Vec2 v) { return std::atan2(v.y, v.x); }

bool isOutside(Vec2 p, const FlightPredictor::Limits& limits) {
    return p.x < limits.origin.x || p.y < limits.origin.y || p.x > limits.origin.x + limits.screen.width ||
           p.y > limits.origin.y + limits.screen.height;
}

Vec2 positionOf(cpBody* body) {
    cpVect p = cpBodyGetPosition(body);
    // The node keeps float coordinates, and the body starts each step from them.
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// One frame of the real arrow: it turns along the way it last moved, then the world steps.
Vec2 flyStep(ScratchSpace& scratch, cpBody* arrow, Vec2 from, Vec2 heading) {
    // Only position and angle are set here. The velocity stays in the body, so gravity and bounces
    // carry over from step to step.
    cpBodySetPosition(arrow, cpv(from.x, from.y));
    cpBodySetAngle(arrow, angleOf(heading));
    scratch.step();
    return positionOf(arrow);
}

// The launch as the player gives it: the slow start without gravity along the aim, then full
// speed; the flight ends where the limits or a stopping contact say.
FlightPredictor::Flight fly(ScratchSpace& scratch, cpBody* arrow, const FlightPredictor::Launch& launch,
                            const FlightPredictor::Limits& limits) {
    FlightPredictor::Flight flight;
    Vec2 here = launch.start, heading = launch.direction;
    float flown = 0;
    flight.path.push_back(here);
    scratch.setGravity(false);
    // Arrow::launch() normalizes its direction but this uses it as given, so it needs length 1 for
    // the drift to match.
    cpBodySetVelocity(arrow, cpv(launch.direction.x, launch.direction.y));
    for (int step = 0; step < limits.steps; ++step) {
        // With slowSteps 3, steps 0, 1 and 2 drift, and step 3 is the first with gravity and full
        // speed. With 0 there is no drift.
        if (step == launch.slowSteps) {
            scratch.setGravity(true);
            cpBodySetVelocity(arrow, cpv(launch.velocity.x, launch.velocity.y));
        }
        const Vec2 next = flyStep(scratch, arrow, here, heading);
        // Held along the aim until full speed; a still arrow keeps the way it faced.
        if (step >= launch.slowSteps && next != here) heading = next - here;
        // Length along the path, not distance from the start: moves of 30 and 40 units make 70
        // even after a turn.
        flown += (next - here).length();
        here = next;
        const ScratchSpace::State& state = scratch.state();
        // Checked before the point is stored: with a limit of 1, the step that brings the second
        // bounce is left out and flight.bounces stays 1.
        if (state.bounces > limits.bounces) break;
        flight.path.push_back(here);
        flight.bounces = state.bounces;
        flight.stopped = state.stopped;
        // The point that ends the flight here is already in the path, so the path reaches the
        // stopping contact, the length limit or the screen edge.
        if (state.stopped || flown >= limits.length || isOutside(here, limits)) break;
    }
    return flight;
}

}  // namespace

FlightPredictor::Flight FlightPredictor::predict(const engine::PhysicsWorld& world, const Launch& launch,
                                                 const Limits& limits) {
    std::vector<ArrowPart> parts = arrowParts();
    // Without an arrow outline the flight is empty: its path lacks even the start point.
    if (parts.empty()) return {};
    ScratchSpace scratch(world.getGravity());
    cpBody* arrow = scratch.addArrow(parts, launch.start, angleOf(launch.direction));
    // The first polygon's filter stands for the whole arrow when roles are given out.
    scratch.copyStage(world, parts.front().filter);
    return fly(scratch, arrow, launch, limits);
}

bool FlightPredictor::overlaps(const engine::PhysicsWorld& world, Vec2 centre, Vec2 direction) {
    std::vector<ArrowPart> parts = arrowParts();
    if (parts.empty()) return false;
    // A temporary body that never joins the world; it only gives the query shapes their place and
    // angle.
    cpBody* body = cpBodyNewKinematic();
    cpBodySetPosition(body, cpv(centre.x, centre.y));
    cpBodySetAngle(body, angleOf(direction));
    struct Query {
        const PhysicsFilter* arrow;
        bool hit = false;
    } query{&parts.front().filter};
    for (const ArrowPart& part : parts) {
        cpShape* shape = cpPolyShapeNewRaw(body, static_cast<int>(part.verts.size()), part.verts.data(), 0);
        cpSpaceShapeQuery(world.getCpSpace(), shape, [](cpShape* other, cpContactPointSet* points, void* data) {
            auto* q = static_cast<Query*>(data);
            auto* stage = static_cast<engine::PhysicsShape*>(cpShapeGetUserData(other));
            // Shapes without a live, active engine body are no obstacle.
            if (!stage || !stage->getBody() || !stage->getBody()->isActive()) return;
            if (!PhysicsFilter::collides(*q->arrow, stage->getFilter())) return;
            // A negative distance means the outlines cut into each other; touching at exactly 0
            // does not count as overlap.
            for (int i = 0; i < points->count; ++i)
                if (points->points[i].distance < 0) q->hit = true;
        }, &query);
        // The query keeps nothing of the shape, so it is freed at once, before the body it hangs
        // on.
        cpShapeFree(shape);
    }
    cpBodyFree(body);
    return query.hit;
}
