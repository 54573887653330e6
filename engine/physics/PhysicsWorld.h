// The physics world of a scene. (Minimal placeholder until the physics world lands.)
#pragma once

#include <vector>

#include "core/Types.h"

namespace engine {

class Scene;
class PhysicsBody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : m_scene(scene) {}
    ~PhysicsWorld();

    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    const Vec2& getGravity() const { return m_gravity; }
    void step(float dt);

    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<PhysicsBody*>& getBodies() const { return m_bodies; }
    Scene* getScene() const { return m_scene; }

private:
    Scene* m_scene;
    Vec2 m_gravity{0, -98.0f};
    std::vector<PhysicsBody*> m_bodies;
};

}  // namespace engine
