// The engine demo: a scene with a few running actions, to see the engine move without the game.
#pragma once

#include "platform/Application.h"

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
