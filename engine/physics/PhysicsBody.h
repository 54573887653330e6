// A rigid body attached to a node. A dynamic body moves its node; a non-dynamic one follows its
// node (moved by actions or code) and pushes what it meets. Changes made while the world steps
// (from a contact listener) are queued by the world and applied right after the step.
#pragma once

#include <chipmunk/chipmunk.h>

#include <limits>
#include <vector>

#include "core/Ref.h"
#include "core/Types.h"
#include "physics/ChipmunkHandles.h"
#include "physics/PhysicsMaterial.h"

namespace engine {

class Node;
class PhysicsShape;
class PhysicsWorld;

/// "No limit" for velocity limits.
inline constexpr float PHYSICS_INFINITY = std::numeric_limits<float>::infinity();

class PhysicsBody : public Ref {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    PhysicsBody();
    ~PhysicsBody() override;
    /// An empty dynamic body affected by gravity.
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2());
    /// Null (and one log line) when the points do not make a polygon.
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2());
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2());
    bool init() { return true; }

    // Shapes (retained by the body); mass and moment follow them.
    PhysicsShape* addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    void removeAllShapes();
    const std::vector<PhysicsShape*>& getShapes() const { return m_shapes; }
    PhysicsShape* getFirstShape() const { return m_shapes.empty() ? nullptr : m_shapes.front(); }

    // Kind of motion
    void setDynamic(bool dynamic);
    bool isDynamic() const { return m_dynamic; }
    void setGravityEnable(bool enable) { m_gravityEnabled = enable; }
    bool isGravityEnabled() const { return m_gravityEnabled; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return m_rotationEnabled; }
    /// Fraction of speed lost per second: v ← v / (1 + dt · damping).
    void setLinearDamping(float damping) { m_linearDamping = damping; }
    float getLinearDamping() const { return m_linearDamping; }
    void setAngularDamping(float damping) { m_angularDamping = damping; }
    float getAngularDamping() const { return m_angularDamping; }
    /// Speed never exceeds the limit; 0 holds the body still (even against gravity) until raised.
    void setVelocityLimit(float limit) { m_velocityLimit = limit; }
    float getVelocityLimit() const { return m_velocityLimit; }
    /// Radians per second.
    void setAngularVelocityLimit(float limit) { m_angularVelocityLimit = limit; }
    float getAngularVelocityLimit() const { return m_angularVelocityLimit; }

    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    /// Radians per second, counter-clockwise positive.
    void setAngularVelocity(float velocity);
    float getAngularVelocity() const;
    void applyImpulse(const Vec2& impulse);

    float getMass() const { return m_mass; }
    float getMoment() const { return m_moment; }
    /// World position of the body (its node's anchor plus the offset) and rotation (degrees, clockwise).
    Vec2 getPosition() const;
    float getRotation() const;

    /// A disabled body takes no part in the world (no collisions, contacts or ray hits).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    /// The body sits this far from its node's anchor point, in the node's own space.
    void setPositionOffset(const Vec2& offset);
    const Vec2& getPositionOffset() const { return m_positionOffset; }

    // Filter of every shape; the getters read the first shape (the defaults when there is none).
    void setCategoryBitmask(int bitmask);
    int getCategoryBitmask() const;
    void setCollisionBitmask(int bitmask);
    int getCollisionBitmask() const;
    void setContactTestBitmask(int bitmask);
    int getContactTestBitmask() const;
    void setGroup(int group);
    int getGroup() const;

    Node* getNode() const { return m_node; }
    PhysicsWorld* getWorld() const { return m_world; }

    /// Engine use: the owning node sets itself here and moves the body into/out of its scene's world.
    void setNode(Node* node);
    void addToWorld(PhysicsWorld* world);
    void removeFromWorld();

    /// World use.
    bool isActive() const { return m_world && m_enabled; }
    /// Brings the Chipmunk objects in line with the body (space membership, kind, shapes).
    void syncToSpace();
    void beforeStep(float dt);
    void afterStep();
    /// The world freed its space in one step: the body is out of it, and its Chipmunk objects,
    /// which still name that space, are replaced by fresh ones (position and speed kept).
    void abandonSpace(PhysicsWorld* world);
    void updateMassAndMoment();
    cpBody* getCpBody() const { return m_cpBody.get(); }
    bool isSyncQueued() const { return m_syncQueued; }
    void setSyncQueued(bool queued) { m_syncQueued = queued; }

private:
    struct Pose {
        Vec2 position;
        float angle = 0;  // radians, counter-clockwise
        float scaleX = 1, scaleY = 1;
    };
    static void velocityFunc(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
    static void positionFunc(cpBody* body, cpFloat dt);
    void adoptCpBody(CpBodyPtr body);
    void renewCpBody();
    void requestSync();
    void leaveSpace();
    void joinSpace(PhysicsWorld* world);
    void applyKind();
    void addMissingShapes();
    void rescaleShapes(float sx, float sy);
    Pose poseFromNode() const;
    /// False (logged once) for a place Chipmunk cannot take; the body then keeps its own.
    bool isUsablePose(const Pose& pose);
    void teleport(const Pose& pose);
    void followNode(const Pose& pose, float dt);
    void writeNode();
    void rememberNode();

    CpBodyPtr m_cpBody;
    std::vector<PhysicsShape*> m_shapes;
    std::vector<PhysicsShape*> m_removedShapes;
    Node* m_node = nullptr;
    PhysicsWorld* m_world = nullptr;
    PhysicsWorld* m_spaceWorld = nullptr;
    bool m_syncQueued = false;
    bool m_poseRefused = false;

    bool m_dynamic = true;
    bool m_gravityEnabled = true;
    bool m_rotationEnabled = true;
    bool m_enabled = true;
    float m_linearDamping = 0, m_angularDamping = 0;
    float m_velocityLimit = PHYSICS_INFINITY, m_angularVelocityLimit = PHYSICS_INFINITY;
    float m_mass = 0, m_moment = 0;
    int m_tag = 0;
    Vec2 m_positionOffset;
    float m_scaleX = 1, m_scaleY = 1;

    // What the node showed when the body last matched it; a difference means someone moved it.
    bool m_teleport = true;
    Vec2 m_nodePosition;
    float m_nodeRotation = 0;
    Pose m_target;
};

}  // namespace engine
