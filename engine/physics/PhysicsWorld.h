// The physics world of a scene: a Chipmunk space stepped at a fixed 60 Hz with the frame.
// While it steps, changes to bodies (enable, shapes, kind, removal with their node) are queued
// and applied in order right after the step.
#pragma once

#include <chipmunk/chipmunk.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "physics/ChipmunkHandles.h"
#include "physics/PhysicsRayCastInfo.h"

namespace engine {

class Scene;
class PhysicsBody;
class PhysicsContact;
class PhysicsContactListener;
class PhysicsShape;

class PhysicsWorld {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    /// At most this many fixed steps per frame; a slower frame lets the world fall behind.
    static constexpr int kMaxStepsPerFrame = 4;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec2& gravity);
    const Vec2& getGravity() const { return m_gravity; }
    /// Advances by as many fixed steps as dt holds (carrying the rest to the next frame).
    void step(float dt);

    /// Normally called through PhysicsBody::addToWorld / removeFromWorld (the node does this).
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<PhysicsBody*>& getBodies() const { return m_bodies; }
    Scene* getScene() const { return m_scene; }

    /// Retained until removed or the world ends; lower priorities hear of a contact first.
    void addContactListener(PhysicsContactListener* listener, int fixedPriority);
    void removeContactListener(PhysicsContactListener* listener);

    /// Every shape crossed between start and end, nearest first, until the callback returns false.
    /// Disabled bodies are not hit. A ray starting inside a shape meets it at the start (fraction 0).
    void rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& start, const Vec2& end, void* data);

    /// Engine use: a shape rebuilt for a new scale keeps touching what it touched, so the
    /// renewed contact with `other` is not reported as a new one (until the two separate).
    void carryContact(const PhysicsShape* shape, const PhysicsShape* other);
    /// The shapes `shape` is in reported contact with now.
    std::vector<const PhysicsShape*> touchingShapes(const PhysicsShape* shape) const;

    /// Runs `callback` right after the current step (at once when the world is not stepping).
    /// For changes the solver must not see yet: a contact handler that turns a body off this way
    /// still lets the solver resolve the collision it is handling. A callback may queue another.
    void addPostStepCallback(std::function<void()> callback);

    /// Takes every body out at once: the space is freed in one step and an empty one takes its
    /// place (each body rejoins when its node enters a scene again). Removing bodies one by one
    /// costs Chipmunk a pass over every contact per shape: minutes for a few thousand objects.
    /// Contact listeners stay. Does nothing while the world steps.
    void removeAllBodies();

    /// Engine use.
    bool isLocked() const { return m_locked; }
    void queueSync(PhysicsBody* body);
    cpSpace* getCpSpace() const { return m_space.get(); }

private:
    struct ListenerEntry {
        PhysicsContactListener* listener;
        int priority;
    };
    using ShapePair = std::pair<const PhysicsShape*, const PhysicsShape*>;
    static ShapePair pairOf(const PhysicsShape* a, const PhysicsShape* b) { return a < b ? ShapePair{a, b} : ShapePair{b, a}; }
    static cpBool onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void onSeparate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    bool beginContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter);
    bool dispatchContactBegin(PhysicsContact& contact);
    bool isListening(const PhysicsContactListener* listener) const;
    void newSpace();
    void stepOnce();
    void flushQueue();
    void runPostStepCallbacks();

    Scene* m_scene;
    CpSpacePtr m_space;
    Vec2 m_gravity{0, -98.0f};
    double m_pendingTime = 0;
    bool m_locked = false;
    std::vector<PhysicsBody*> m_bodies;
    std::vector<PhysicsBody*> m_queue;
    std::vector<std::function<void()>> m_postStep;
    std::vector<ListenerEntry> m_listeners;
    // Pairs carried over a rebuild, waiting for their renewed begin (dropped after one step) …
    std::set<ShapePair> m_carried;
    // … and those whose renewed contact goes on unreported until they separate.
    std::set<ShapePair> m_quiet;
    // Pairs in a reported contact now (begin seen, separate not yet).
    std::set<ShapePair> m_touching;
};

}  // namespace engine
