// A circle shape: radius and centre in the body's space.
#pragma once

#include "physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeCircle : public PhysicsShape {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    PhysicsShapeCircle() : PhysicsShape(Type::Circle) {}
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2());
    bool init(float radius, const PhysicsMaterial& material, const Vec2& offset);

    /// Unscaled radius and centre.
    float getRadius() const { return m_radius; }
    Vec2 getOffset() const { return m_offset; }
    /// Radius at the current scale (the mean of the two axis scales).
    float getScaledRadius() const;
    Vec2 getScaledOffset() const { return {m_offset.x * scaleX(), m_offset.y * scaleY()}; }

    float getArea() const override;
    float getMoment() const override;

protected:
    cpShape* newCpShape(cpBody* body) const override;

private:
    float m_radius = 0;
    Vec2 m_offset;
};

}  // namespace engine
