// Which pairs of shapes report a contact and which collide: category bits, masks and groups.
#pragma once

#include <cstdint>

namespace engine {

/// The filter fields of one shape.
///
/// Group rule: two shapes of the same positive group always collide (their collision masks are
/// not consulted); two shapes of the same negative group never collide and never report a contact.
/// Group 0, or two different groups, leaves the decision to the masks.
struct PhysicsFilter {
    uint32_t category = 0xFFFFFFFFu;
    uint32_t collision = 0xFFFFFFFFu;
    uint32_t contactTest = 0;
    int group = 0;

    /// (A.category & B.contactTest) or (B.category & A.contactTest) is non-zero.
    static bool reportsContact(const PhysicsFilter& a, const PhysicsFilter& b);
    /// (A.category & B.collision) and (B.category & A.collision) are both non-zero.
    static bool collides(const PhysicsFilter& a, const PhysicsFilter& b);
};

}  // namespace engine
