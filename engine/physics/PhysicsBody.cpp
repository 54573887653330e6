#include "physics/PhysicsBody.h"

#include "physics/PhysicsWorld.h"

namespace engine {

PhysicsBody* PhysicsBody::create() { return createWithInit<PhysicsBody>(); }

void PhysicsBody::addToWorld(PhysicsWorld* world) {
    if (m_world == world) return;
    removeFromWorld();
    m_world = world;
    if (m_world) m_world->addBody(this);
}

void PhysicsBody::removeFromWorld() {
    if (!m_world) return;
    PhysicsWorld* world = m_world;
    m_world = nullptr;
    world->removeBody(this);
}

}  // namespace engine
