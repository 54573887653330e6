// Draws a scene's node tree into the current target. (Minimal until the drawing work lands.)
#pragma once

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Clears the target and draws the scene's tree in visit order.
    virtual void renderScene(Scene* scene);
};

}  // namespace engine
