// The frame profile: nearest-rank medians and 99th percentiles, and a real headless run of the
// Application loop that times every frame's update and draw; the sound driver of headless runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameProfile.h"
#include "engine/render/DrawNode.h"
#include "support/Harness.h"

using namespace engine;

TEST(FrameProfile, MedianAndP99AreNearestRanks) {
    struct Case {
        std::vector<double> updates;
        double median, p99;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
    const Case cases[] = {
        {{}, 0, 0},
        {{7}, 7, 7},
        {{1, 2, 3, 4}, 2, 4},
        {hundred, 50, 99},
    };
    for (const Case& c : cases) {
        FrameProfile p;
        for (double u : c.updates) p.addFrame(u, 0, false);
        EXPECT_EQ(p.getFrameCount(), c.updates.size());
        EXPECT_DOUBLE_EQ(p.updateQuantile(0.5), c.median);
        EXPECT_DOUBLE_EQ(p.updateQuantile(0.99), c.p99);
        EXPECT_DOUBLE_EQ(p.drawQuantile(0.5), 0);  // nothing drawn
    }
}

TEST(FrameProfile, SummaryIsTheOneLineTheProgramPrints) {
    FrameProfile p;
    p.addFrame(120.4, 3000, true);
    p.addFrame(80, 0, false);
    p.addFrame(100, 5000, true);
    EXPECT_EQ(p.summary(), "profile: frames 3, skipped 0, update median 100 µs p99 120 µs, draw median 3000 µs p99 5000 µs");
}

namespace {
// A scene whose update sleeps 5 ms a frame: the profile must see it in the update, not the draw.
class SlowUpdateApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        DrawNode* paint = DrawNode::create();
        paint->drawSolidRect({0, 0}, {960, 1704}, Color4F(0, 0, 1, 1));
        scene->addChild(paint);
        scene->schedule([](float) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, "slow");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

TEST(FrameProfile, ARunTimesEachFramesUpdateAndDraw) {
    testsupport::Harness harness;
    SlowUpdateApp app;
    RunOptions options;
    options.headless = true;
    options.frames = 10;
    options.profile = true;
    ASSERT_EQ(app.run(options), 0);
    const FrameProfile& p = app.getFrameProfile();
    EXPECT_EQ(p.getFrameCount(), 10u);
    EXPECT_GE(p.updateQuantile(0.5), 5000);
    EXPECT_GT(p.drawQuantile(0.5), 0);
    EXPECT_LT(p.drawQuantile(0.5), p.updateQuantile(0.5));
}

namespace {
// Records which SDL audio driver the headless run opened the device on.
class AudioProbeApp : public Application {
public:
    std::string driver;
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->schedule([this](float) {
            AudioEngine::init();  // waits for the opening the run started at launch
            const char* name = SDL_GetCurrentAudioDriver();
            driver = name ? name : "";
        }, "probe");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

// Headless runs never probe real sound devices (ALSA would print its errors on stderr).
TEST(HeadlessRun, OpensSoundOnSdlsDummyDriver) {
    testsupport::Harness harness;
    AudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
    AudioProbeApp app;
    RunOptions options;
    options.headless = true;
    options.frames = 2;
    ASSERT_EQ(app.run(options), 0);
    EXPECT_EQ(app.driver, "dummy");
}

namespace {
// Notes the delegate's steps and the engine events that follow them.
class LifecycleApp : public Application {
public:
    std::vector<std::string> seen;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { seen.push_back("delegate background"); }
    void applicationWillEnterForeground() override { seen.push_back("delegate foreground"); }
    void hide() { enterBackground(); }
    void show() { enterForeground(); }
};
}  // namespace

// Screens listen for "event_come_to_foreground" to rebuild their adverts once the delegate is done.
TEST(Lifecycle, BackgroundAndForegroundReachListenersAfterTheDelegate) {
    testsupport::Harness harness;
    LifecycleApp app;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : {kEventComeToBackground, kEventComeToForeground}) {
        std::string event = name;
        auto* listener = EventListenerCustom::create(event, [&app, event](EventCustom*) { app.seen.push_back(event); });
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    }
    app.show();  // not hidden yet: nothing happens
    app.hide();
    app.hide();  // already hidden
    app.show();
    const std::vector<std::string> expected = {"delegate background", "event_come_to_background",
                                               "delegate foreground", "event_come_to_foreground"};
    EXPECT_EQ(app.seen, expected);
    dispatcher->removeCustomEventListeners(kEventComeToBackground);
    dispatcher->removeCustomEventListeners(kEventComeToForeground);
}
