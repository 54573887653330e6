// A rigid body attached to a node. (Minimal placeholder until the physics world lands.)
#pragma once

#include "core/Ref.h"

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    PhysicsBody() = default;
    static PhysicsBody* create();
    bool init() { return true; }

    Node* getNode() const { return m_node; }
    PhysicsWorld* getWorld() const { return m_world; }

    /// Engine use: the owning node sets itself here and moves the body into/out of its scene's world.
    void setNode(Node* node) { m_node = node; }
    void addToWorld(PhysicsWorld* world);
    void removeFromWorld();


private:
    Node* m_node = nullptr;
    PhysicsWorld* m_world = nullptr;
};

}  // namespace engine
