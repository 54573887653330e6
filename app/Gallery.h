// The gallery: every kind of stage object side by side, animated and labelled, so that a person
// or a screenshot can check the art, the animations and the puffer fish's two sizes at a glance.
#pragma once

namespace engine {
class Scene;
}

/// A scene (no physics world: nothing falls or collides) with one labelled cell per object kind.
engine::Scene* createGalleryScene();
