// A convex polygon shape: vertices (either winding) and an offset in the body's space.
#pragma once

#include <vector>

#include "physics/PhysicsShape.h"

namespace engine {

class PhysicsShapePolygon : public PhysicsShape {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    PhysicsShapePolygon() : PhysicsShape(Type::Polygon) {}
    /// Null (and one log line) for fewer than three points or non-finite ones.
    static PhysicsShapePolygon* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                       const Vec2& offset = Vec2());
    bool init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset);

    /// Unscaled vertices, offset already added.
    const std::vector<Vec2>& getPoints() const { return m_points; }
    int getPointsCount() const { return static_cast<int>(m_points.size()); }
    /// Vertices at the current scale.
    std::vector<Vec2> getScaledPoints() const;

    float getArea() const override;
    float getMoment() const override;

protected:
    cpShape* newCpShape(cpBody* body) const override;

private:
    std::vector<cpVect> scaledCpPoints() const;
    std::vector<Vec2> m_points;
};

}  // namespace engine
