// Surface and mass properties of a physics shape.
#pragma once

namespace engine {

struct PhysicsMaterial {
    /// Mass per unit of area.
    float density = 0.1f;
    /// 0 absorbs every bounce, 1 keeps the speed.
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

/// The material a body or shape gets when none is given.
inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

}  // namespace engine
