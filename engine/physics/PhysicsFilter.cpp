/*
 * Answers separately whether a pair of filters reports a contact and whether it collides, so a
 * pair can do one without the other.
 */
#include "physics/PhysicsFilter.h"

namespace engine {
namespace {
bool sameGroup(const PhysicsFilter& a, const PhysicsFilter& b) { return a.group != 0 && a.group == b.group; }
}  // namespace

bool PhysicsFilter::reportsContact(const PhysicsFilter& a, const PhysicsFilter& b) {
    if (sameGroup(a, b) && a.group < 0) return false;
    return (a.category & b.contactTest) != 0 || (b.category & a.contactTest) != 0;
}

bool PhysicsFilter::collides(const PhysicsFilter& a, const PhysicsFilter& b) {
    if (sameGroup(a, b)) return a.group > 0;
    // Both sides must agree: category 1 against collision mask 2 gives 0 and refuses the pair.
    return (a.category & b.collision) != 0 && (b.category & a.collision) != 0;
}

}  // namespace engine
