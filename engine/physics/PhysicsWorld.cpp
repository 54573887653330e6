#include "physics/PhysicsWorld.h"

#include <algorithm>

#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsShape.h"
#include "physics/QuietSpace.h"

namespace engine {
namespace {
// In seconds. Without it a frame a hair short of 1/60 would yield no step; with it 0.0166 s still
// counts as one and leaves about -0.00007 s, which later frames pay back.
constexpr double kStepTolerance = 1e-4;

struct RayHit {
    PhysicsShape* shape;
    cpVect point;
    cpVect normal;
    cpFloat alpha;
};

// Only gathers: the space is locked during the query, so the user's callback runs later, from
// rayCast.
void collectRayHit(cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* data) {
    auto* self = static_cast<PhysicsShape*>(cpShapeGetUserData(shape));
    if (!self || !self->getBody() || !self->getBody()->isActive()) return;
    static_cast<std::vector<RayHit>*>(data)->push_back({self, point, normal, alpha});
}

// Chipmunk leaves the point at the far end for a ray that starts inside a shape; it is the start.
void fixInsideHits(std::vector<RayHit>& hits, cpVect start) {
    for (RayHit& hit : hits)
        if (hit.alpha <= 0) hit.point = start;
}

Vec2 toVec2(cpVect v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

PhysicsContactData contactData(cpArbiter* arbiter) {
    PhysicsContactData data;
    cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    data.count = std::min(set.count, PhysicsContactData::kMaxPoints);
    for (int i = 0; i < data.count; ++i) data.points[i] = toVec2(set.points[i].pointA);
    data.normal = toVec2(set.normal);
    return data;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : m_scene(scene) { newSpace(); }

void PhysicsWorld::newSpace() {
    m_space.reset(newQuietSpace());
    cpSpaceSetGravity(m_space.get(), cpv(m_gravity.x, m_gravity.y));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space.get());
    handler->beginFunc = &PhysicsWorld::onBegin;
    handler->separateFunc = &PhysicsWorld::onSeparate;
    handler->userData = this;
}

void PhysicsWorld::removeAllBodies() {
    if (m_locked) return;
    std::vector<PhysicsBody*> bodies;
    bodies.swap(m_bodies);
    // Freeing the space still reads its bodies (it wakes them), so they let go of it only after.
    m_space.reset();
    for (PhysicsBody* body : bodies) body->abandonSpace(this);
    for (PhysicsBody* body : m_queue) body->abandonSpace(this);
    // The contacts end with the space, unreported, as they would in the bodies' removal.
    m_carried.clear();
    m_quiet.clear();
    m_touching.clear();
    newSpace();
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies can outlive the world (a node kept alive elsewhere): they are out of it first.
    removeAllBodies();
    std::vector<PhysicsBody*> queue;
    queue.swap(m_queue);
    for (PhysicsBody* body : queue) {
        body->setSyncQueued(false);
        body->release();
    }
    for (ListenerEntry& entry : m_listeners) entry.listener->release();
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    m_gravity = gravity;
    cpSpaceSetGravity(m_space.get(), cpv(gravity.x, gravity.y));
}

void PhysicsWorld::step(float dt) {
    // Written this way to turn away NaN as well as zero and negative times.
    if (!(dt > 0)) return;
    m_pendingTime += dt;
    int steps = 0;
    // A 0.1 s frame takes four steps and leaves about 0.033 s, which is then cut to one step's
    // worth, 0.0167 s.
    while (m_pendingTime >= kFixedStep - kStepTolerance && steps < kMaxStepsPerFrame) {
        m_pendingTime -= kFixedStep;
        ++steps;
    }
    // A frame too slow for the step limit drops the excess instead of snowballing.
    m_pendingTime = std::min(m_pendingTime, kFixedStep);
    if (steps == 0) return;
    // beforeStep and afterStep run once per frame, around all its steps, so beforeStep gets the
    // whole simulated time: 2 steps give 0.033 s.
    float frameTime = static_cast<float>(steps * kFixedStep);
    for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->beforeStep(frameTime);
    for (int i = 0; i < steps; ++i) stepOnce();
    for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->afterStep();
}

void PhysicsWorld::stepOnce() {
    m_locked = true;
    cpSpaceStep(m_space.get(), kFixedStep);
    m_locked = false;
    // A carried pair that did not touch again in this step has come apart during the rebuild.
    m_carried.clear();
    // Comes after m_carried is cleared, so a pair that carryContact adds during this flush lasts
    // through the next step, where its renewed begin can arrive.
    flushQueue();
    runPostStepCallbacks();
}

void PhysicsWorld::addPostStepCallback(std::function<void()> callback) {
    if (!callback) return;
    if (!m_locked) {
        callback();
        return;
    }
    m_postStep.push_back(std::move(callback));
}

void PhysicsWorld::runPostStepCallbacks() {
    while (!m_postStep.empty()) {
        std::vector<std::function<void()>> callbacks;
        callbacks.swap(m_postStep);
        for (auto& callback : callbacks) callback();
        // What the callbacks changed is in place before the next step.
        flushQueue();
    }
}

void PhysicsWorld::flushQueue() {
    // A sync may queue nothing new (the world is unlocked now), but listeners of a later step can.
    while (!m_queue.empty()) {
        std::vector<PhysicsBody*> queue;
        queue.swap(m_queue);
        for (PhysicsBody* body : queue) {
            // The flag drops before the sync so that the body can be queued again from within it;
            // the release comes last, as it may free the body.
            body->setSyncQueued(false);
            body->syncToSpace();
            body->release();
        }
    }
}

// Queues a body once, however often it changes in a step. The retain keeps it alive until
// flushQueue or the destructor releases it.
void PhysicsWorld::queueSync(PhysicsBody* body) {
    if (body->isSyncQueued()) return;
    body->setSyncQueued(true);
    body->retain();
    m_queue.push_back(body);
}

// Works as a handshake with the body: one that does not name this world yet is sent through its
// own addToWorld, and only a body already pointing here is listed, once. The list takes no
// reference of its own.
void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    if (body->getWorld() != this) {
        body->addToWorld(this);
        return;
    }
    if (std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end()) m_bodies.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body) return;
    if (body->getWorld() == this) {
        body->removeFromWorld();
        return;
    }
    std::erase(m_bodies, body);
}

void PhysicsWorld::addContactListener(PhysicsContactListener* listener, int fixedPriority) {
    if (!listener) return;
    for (const ListenerEntry& entry : m_listeners)
        if (entry.listener == listener) return;
    listener->retain();
    // upper_bound places a newcomer behind its equals: adding 2 to priorities 1, 2, 5 gives it
    // third place, so equal priorities hear of a contact in the order they were added.
    auto it = std::upper_bound(m_listeners.begin(), m_listeners.end(), fixedPriority,
                               [](int p, const ListenerEntry& e) { return p < e.priority; });
    m_listeners.insert(it, {listener, fixedPriority});
}

void PhysicsWorld::removeContactListener(PhysicsContactListener* listener) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [listener](const ListenerEntry& e) { return e.listener == listener; });
    if (it == m_listeners.end()) return;
    m_listeners.erase(it);
    listener->release();
}

// A cpFalse answer makes Chipmunk ignore the pair until it separates, so the decision holds for
// the whole touch, not for one step.
cpBool PhysicsWorld::onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data) {
    (void)space;
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    return static_cast<PhysicsWorld*>(data)->beginContact(shapeA, shapeB, arbiter) ? cpTrue : cpFalse;
}

// Chipmunk also calls the separate handler when a touching shape leaves the space, which takes its
// pairs out of m_touching, so a rebuild has to read this list before removing the old shape.
std::vector<const PhysicsShape*> PhysicsWorld::touchingShapes(const PhysicsShape* shape) const {
    std::vector<const PhysicsShape*> others;
    for (const ShapePair& pair : m_touching) {
        if (pair.first == shape) others.push_back(pair.second);
        if (pair.second == shape) others.push_back(pair.first);
    }
    return others;
}

void PhysicsWorld::carryContact(const PhysicsShape* shape, const PhysicsShape* other) {
    ShapePair pair = pairOf(shape, other);
    m_quiet.erase(pair);
    m_carried.insert(pair);
}

void PhysicsWorld::onSeparate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data) {
    (void)space;
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    auto* world = static_cast<PhysicsWorld*>(data);
    ShapePair pair = pairOf(static_cast<PhysicsShape*>(cpShapeGetUserData(a)), static_cast<PhysicsShape*>(cpShapeGetUserData(b)));
    world->m_quiet.erase(pair);
    world->m_touching.erase(pair);
}

bool PhysicsWorld::beginContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter) {
    // A body disabled or removed earlier in this step is already out, even if Chipmunk still has it.
    if (!a || !b || !a->getBody() || !b->getBody()) return false;
    if (!a->getBody()->isActive() || !b->getBody()->isActive()) return false;
    bool collide = PhysicsFilter::collides(a->getFilter(), b->getFilter());
    // Reporting and colliding are separate answers: a pair can collide silently, or be reported
    // and still pass through. An unreported pair is not entered in m_touching.
    if (!PhysicsFilter::reportsContact(a->getFilter(), b->getFilter())) return collide;
    // The same touch as before a rescale: no new contact to report.
    if (m_carried.erase(pairOf(a, b))) {
        m_quiet.insert(pairOf(a, b));
        m_touching.insert(pairOf(a, b));
        return collide;
    }
    // Recorded before the listeners run, so touchingShapes called from one already includes this
    // pair.
    m_touching.insert(pairOf(a, b));
    PhysicsContact contact(a, b, contactData(arbiter));
    bool proceed = dispatchContactBegin(contact);
    // The listener may have taken one of the bodies out of the world.
    bool stillIn = a->getBody() && b->getBody() && a->getBody()->isActive() && b->getBody()->isActive();
    return proceed && collide && stillIn;
}

bool PhysicsWorld::dispatchContactBegin(PhysicsContact& contact) {
    // Listeners may add or remove listeners: those of this moment that are still there hear it.
    std::vector<ListenerEntry> listeners = m_listeners;
    for (ListenerEntry& entry : listeners) entry.listener->retain();
    bool proceed = true;
    for (ListenerEntry& entry : listeners) {
        PhysicsContactListener* l = entry.listener;
        if (!isListening(l) || !l->isEnabled() || !l->onContactBegin) continue;
        // One refusal decides the result, yet the remaining listeners are still called.
        if (!l->onContactBegin(contact)) proceed = false;
    }
    for (ListenerEntry& entry : listeners) entry.listener->release();
    return proceed;
}

bool PhysicsWorld::isListening(const PhysicsContactListener* listener) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [listener](const ListenerEntry& e) { return e.listener == listener; });
}

void PhysicsWorld::rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& start, const Vec2& end, void* data) {
    if (!func || start == end) return;
    std::vector<RayHit> hits;
    cpSpaceSegmentQuery(m_space.get(), cpv(start.x, start.y), cpv(end.x, end.y), 0, CP_SHAPE_FILTER_ALL,
                        &collectRayHit, &hits);
    fixInsideHits(hits, cpv(start.x, start.y));
    // alpha is the fraction of the way: a hit at x = 25 on a ray from 0 to 100 has 0.25. Ties keep
    // the order in which Chipmunk reported them.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) { return x.alpha < y.alpha; });
    // The callback may change the world; the shapes it is about to see stay alive meanwhile.
    for (RayHit& hit : hits) hit.shape->retain();
    for (RayHit& hit : hits) {
        PhysicsRayCastInfo info{hit.shape, start, end, toVec2(hit.point), toVec2(hit.normal),
                                static_cast<float>(hit.alpha), data};
        if (!func(*this, info, data)) break;
    }
    for (RayHit& hit : hits) hit.shape->release();
}

}  // namespace engine
