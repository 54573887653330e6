#include "physics/PhysicsWorld.h"

#include <algorithm>

#include "physics/PhysicsBody.h"

namespace engine {

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) { (void)dt; }

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end()) m_bodies.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) { std::erase(m_bodies, body); }

}  // namespace engine
