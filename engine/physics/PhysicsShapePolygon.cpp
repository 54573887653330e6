/*
 * Turns a point list into a Chipmunk polygon shape. init checks the points and stores them
 * unscaled with the offset added; area, moment and the cpShape each derive their vertices afresh
 * from that list at the current scale, so no scaled copy can go stale.
 */
#include "physics/PhysicsShapePolygon.h"

#include <cmath>

#include "core/Log.h"

namespace engine {

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                 const Vec2& offset) {
    return createWithInit<PhysicsShapePolygon>(points, count, material, offset);
}

bool PhysicsShapePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset) {
    if (!points || count < 3) {
        log("PhysicsShapePolygon: a polygon needs at least 3 points (got %d)", count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            log("PhysicsShapePolygon: point %d is not finite", i);
            return false;
        }
        // The offset goes in before scaling, so it scales too: point (1, 0) with offset (2, 0) is
        // stored as (3, 0) and at scale 2 lands on (6, 0).
        m_points.push_back(points[i] + offset);
    }
    setMaterial(material);
    return true;
}

std::vector<Vec2> PhysicsShapePolygon::getScaledPoints() const {
    std::vector<Vec2> out;
    out.reserve(m_points.size());
    for (const Vec2& p : m_points) out.emplace_back(p.x * scaleX(), p.y * scaleY());
    return out;
}

std::vector<cpVect> PhysicsShapePolygon::scaledCpPoints() const {
    std::vector<cpVect> out;
    out.reserve(m_points.size());
    for (const Vec2& p : getScaledPoints()) out.push_back(cpv(p.x, p.y));
    return out;
}

float PhysicsShapePolygon::getArea() const {
    std::vector<cpVect> v = scaledCpPoints();
    // cpAreaForPoly is signed by winding, and a mirroring scale flips the winding, so the sign is
    // dropped.
    return static_cast<float>(std::fabs(cpAreaForPoly(static_cast<int>(v.size()), v.data(), 0)));
}

float PhysicsShapePolygon::getMoment() const {
    std::vector<cpVect> v = scaledCpPoints();
    return static_cast<float>(std::fabs(cpMomentForPoly(getMass(), static_cast<int>(v.size()), v.data(), cpvzero, 0)));
}

cpShape* PhysicsShapePolygon::newCpShape(cpBody* body) const {
    // Chipmunk takes the convex hull, so either winding works.
    std::vector<cpVect> v = scaledCpPoints();
    // A zero scale on either axis leaves no area, and then the result is null, which callers must
    // expect.
    if (std::fabs(cpAreaForPoly(static_cast<int>(v.size()), v.data(), 0)) <= 0) return nullptr;
    return cpPolyShapeNew(body, static_cast<int>(v.size()), v.data(), cpTransformIdentity, 0);
}

}  // namespace engine
