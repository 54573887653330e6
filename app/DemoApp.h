// The engine demo: one scene showing what the engine draws, to see it work without the game.
#pragma once

#include "engine/platform/Application.h"

class DemoApp : public engine::Application {
public:
    /// With `physics`, the physics demo scene runs instead of the drawing demo.
    explicit DemoApp(bool physics = false) : m_physics(physics) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    bool m_physics;
};
