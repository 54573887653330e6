// What a ray cast reports for each shape it crosses.
#pragma once

#include <functional>

#include "core/Types.h"

namespace engine {

class PhysicsShape;
class PhysicsWorld;

struct PhysicsRayCastInfo {
    PhysicsShape* shape = nullptr;
    Vec2 start;
    Vec2 end;
    /// Where the ray enters the shape, and the shape's outward normal there.
    Vec2 contact;
    Vec2 normal;
    /// 0 at start, 1 at end.
    float fraction = 0;
    void* data = nullptr;
};

/// Return true to receive the next (farther) hit, false to stop.
using PhysicsRayCastCallbackFunc = std::function<bool(PhysicsWorld& world, const PhysicsRayCastInfo& info, void* data)>;

}  // namespace engine
