// Scene: the root of a node tree the Director runs; optionally owns a physics world.
#pragma once

#include <memory>

#include "core/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Scene();
    static Scene* create();
    /// A scene whose bodies live in a physics world stepped with every frame.
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();
    ~Scene() override;
    /// Its bodies leave the physics world all at once, before the children hear of the exit.
    void onExit() override;

    PhysicsWorld* getPhysicsWorld() const { return m_physicsWorld.get(); }
    /// Steps the physics world (if any) by dt; the Director calls this once per frame.
    void stepPhysics(float dt);


private:
    std::unique_ptr<PhysicsWorld> m_physicsWorld;
};

/// A full-screen node that groups a screen's content.
class Layer : public Node {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Layer() = default;
    static Layer* create();
    bool init() override;

};

}  // namespace engine
