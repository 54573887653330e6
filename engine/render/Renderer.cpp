#include "render/Renderer.h"

#include "core/Scene.h"

namespace engine {

void Renderer::renderScene(Scene* scene) {
    if (scene) scene->visit(*this, AffineTransform::identity());
}

}  // namespace engine
