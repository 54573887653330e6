// The engine demo: one scene showing what the engine draws, to see it work without the game.
#pragma once

#include "platform/Application.h"

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
