/*
 * Creates contact listeners through the shared createWithInit helper.
 */
#include "physics/PhysicsContactListener.h"

namespace engine {

PhysicsContactListener* PhysicsContactListener::create() { return createWithInit<PhysicsContactListener>(); }

}  // namespace engine
