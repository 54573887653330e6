/*
 * Derives a circle's area, moment and Chipmunk shape from the same scaled radius, so they agree at
 * any scale.
 */
#include "physics/PhysicsShapeCircle.h"

#include <cassert>
#include <cmath>

#include "core/Log.h"

namespace engine {

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return createWithInit<PhysicsShapeCircle>(radius, material, offset);
}

bool PhysicsShapeCircle::init(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    assert(std::isfinite(radius) && "PhysicsShapeCircle: radius is not finite");
    // Repeats the assert's test because asserts vanish under NDEBUG, and NaN would slip past
    // radius <= 0.
    if (!std::isfinite(radius) || radius <= 0) {
        log("PhysicsShapeCircle: bad radius %f", static_cast<double>(radius));
        return false;
    }
    m_radius = radius;
    m_offset = offset;
    setMaterial(material);
    return true;
}

// The result must stay a circle, so the scale magnitudes are averaged: radius 10 at scale (2, -1)
// gives 15.
float PhysicsShapeCircle::getScaledRadius() const { return m_radius * (std::fabs(scaleX()) + std::fabs(scaleY())) / 2; }

float PhysicsShapeCircle::getArea() const {
    float r = getScaledRadius();
    return static_cast<float>(CP_PI) * r * r;
}

float PhysicsShapeCircle::getMoment() const {
    Vec2 c = getScaledOffset();
    return static_cast<float>(cpMomentForCircle(getMass(), 0, getScaledRadius(), cpv(c.x, c.y)));
}

cpShape* PhysicsShapeCircle::newCpShape(cpBody* body) const {
    float r = getScaledRadius();
    // init refuses a zero radius, but a scale of (0, 0) still gets here, and buildFor then returns
    // null.
    if (r <= 0) return nullptr;
    Vec2 c = getScaledOffset();
    return cpCircleShapeNew(body, r, cpv(c.x, c.y));
}

}  // namespace engine
