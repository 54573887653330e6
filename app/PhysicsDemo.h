// The physics demo: bodies dropped into a funnel of polygon walls bounce, a moving platform and
// a turning bar push them, a target pops when touched, and every reported contact is logged.
#pragma once

namespace engine {
class Scene;
}

/// A scene with a physics world, ready to run; it logs "physics demo: ..." lines as things happen.
engine::Scene* createPhysicsDemoScene();
