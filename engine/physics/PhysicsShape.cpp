/*
 * Keeps a shape's material and scale in step with its Chipmunk shape, which is built on demand.
 * Setters store their values first, so they work before a Chipmunk shape exists, and buildFor
 * applies the stored material to each new one. A scale change discards the Chipmunk shape until
 * the next buildFor.
 */
#include "physics/PhysicsShape.h"

#include <cassert>

#include "physics/PhysicsBody.h"

namespace engine {

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    // Compared before the overwrite below; friction and restitution do not affect mass, so
    // changing them skips the body's recalculation.
    bool massChanged = material.density != m_material.density;
    m_material = material;
    applyMaterial();
    if (massChanged && m_body) m_body->updateMassAndMoment();
}

void PhysicsShape::setDensity(float density) {
    PhysicsMaterial m = m_material;
    m.density = density;
    setMaterial(m);
}

void PhysicsShape::setRestitution(float restitution) {
    PhysicsMaterial m = m_material;
    m.restitution = restitution;
    setMaterial(m);
}

void PhysicsShape::setFriction(float friction) {
    PhysicsMaterial m = m_material;
    m.friction = friction;
    setMaterial(m);
}

void PhysicsShape::setScale(float sx, float sy) {
    if (sx == m_scaleX && sy == m_scaleY) return;
    assert(!m_inSpace && "PhysicsShape::setScale: take the shape out of the space first");
    m_scaleX = sx;
    m_scaleY = sy;
    // The caller swaps the Chipmunk shape out of the space before the next build.
    m_cpShape.reset();
}

cpShape* PhysicsShape::buildFor(cpBody* cpBody) {
    // An existing shape stays tied to the body it was built with; cpBody is ignored here.
    if (m_cpShape) return m_cpShape.get();
    m_cpShape.reset(newCpShape(cpBody));
    if (!m_cpShape) return nullptr;
    cpShapeSetUserData(m_cpShape.get(), this);
    // Every pair reaches the collision handler, which applies the masks and groups itself.
    cpShapeSetFilter(m_cpShape.get(), CP_SHAPE_FILTER_ALL);
    applyMaterial();
    return m_cpShape.get();
}

void PhysicsShape::applyMaterial() {
    if (!m_cpShape) return;
    cpShapeSetElasticity(m_cpShape.get(), m_material.restitution);
    cpShapeSetFriction(m_cpShape.get(), m_material.friction);
}

}  // namespace engine
