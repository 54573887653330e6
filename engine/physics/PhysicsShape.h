// A shape of a physics body: its outline in body space, material, filter and tag.
// The outline is kept unscaled; the Chipmunk shape is rebuilt whenever the node's scale changes.
#pragma once

#include <chipmunk/chipmunk.h>

#include "core/Ref.h"
#include "core/Types.h"
#include "physics/ChipmunkHandles.h"
#include "physics/PhysicsFilter.h"
#include "physics/PhysicsMaterial.h"

namespace engine {

class PhysicsBody;

class PhysicsShape : public Ref {
public:
    enum class Type { Circle, Polygon };

    Type getType() const { return m_type; }
    /// The body this shape belongs to (null once removed from it).
    PhysicsBody* getBody() const { return m_body; }

    const PhysicsMaterial& getMaterial() const { return m_material; }
    void setMaterial(const PhysicsMaterial& material);
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);
    float getDensity() const { return m_material.density; }
    float getRestitution() const { return m_material.restitution; }
    float getFriction() const { return m_material.friction; }

    void setCategoryBitmask(int bitmask) { m_filter.category = static_cast<uint32_t>(bitmask); }
    int getCategoryBitmask() const { return static_cast<int>(m_filter.category); }
    void setCollisionBitmask(int bitmask) { m_filter.collision = static_cast<uint32_t>(bitmask); }
    int getCollisionBitmask() const { return static_cast<int>(m_filter.collision); }
    void setContactTestBitmask(int bitmask) { m_filter.contactTest = static_cast<uint32_t>(bitmask); }
    int getContactTestBitmask() const { return static_cast<int>(m_filter.contactTest); }
    /// See PhysicsFilter for the group rule.
    void setGroup(int group) { m_filter.group = group; }
    int getGroup() const { return m_filter.group; }
    const PhysicsFilter& getFilter() const { return m_filter; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    /// Area, mass (density × area) and moment about the body's origin at the current scale.
    virtual float getArea() const = 0;
    float getMass() const { return m_material.density * getArea(); }
    virtual float getMoment() const = 0;

    /// Engine use: the body adopts or drops the shape and rebuilds it at a new scale.
    void setBody(PhysicsBody* body) { m_body = body; }
    void setScale(float sx, float sy);
    /// The Chipmunk shape for `cpBody`, (re)built when missing; null if the outline is degenerate.
    cpShape* buildFor(cpBody* cpBody);
    cpShape* getCpShape() const { return m_cpShape.get(); }
    void dropCpShape() { m_cpShape.reset(); }
    bool isInSpace() const { return m_inSpace; }
    void setInSpace(bool inSpace) { m_inSpace = inSpace; }

protected:
    explicit PhysicsShape(Type type) : m_type(type) {}
    virtual cpShape* newCpShape(cpBody* body) const = 0;
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

private:
    void applyMaterial();

    Type m_type;
    PhysicsBody* m_body = nullptr;
    PhysicsMaterial m_material;
    PhysicsFilter m_filter;
    int m_tag = 0;
    float m_scaleX = 1, m_scaleY = 1;
    CpShapePtr m_cpShape;
    bool m_inSpace = false;
};

}  // namespace engine
