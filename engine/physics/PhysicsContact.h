// One contact between two shapes, handed to contact listeners when the shapes first touch.
#pragma once

#include "core/Types.h"

namespace engine {

class PhysicsShape;

struct PhysicsContactData {
    static constexpr int kMaxPoints = 2;
    Vec2 points[kMaxPoints];
    int count = 0;
    /// From shape A towards shape B.
    Vec2 normal;
};

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, const PhysicsContactData& data)
        : m_shapeA(a), m_shapeB(b), m_data(data) {}

    PhysicsShape* getShapeA() const { return m_shapeA; }
    PhysicsShape* getShapeB() const { return m_shapeB; }
    const PhysicsContactData& getContactData() const { return m_data; }

private:
    PhysicsShape* m_shapeA;
    PhysicsShape* m_shapeB;
    PhysicsContactData m_data;
};

}  // namespace engine
