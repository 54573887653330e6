// The step machine under the tour and the session player: order, branching, stopping, and the
// finger steps reaching real widgets through the event dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "designer/PlayStep.h"
#include "designer/StepRunner.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "support/Harness.h"

namespace {

// Drives a StepRunner frame by frame in a running scene and checks what its steps leave behind.
// Steps built by note() append marks to m_log, so one string shows their order, while widgets made
// by widget() report the touches of tap and drag steps. Each test appends its steps, calls start()
// and then advances the harness, because the results come with the frames.
class Steps : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = engine::Scene::create();
        m_harness.runScene(m_scene);
        m_harness.advanceFrames(1);
    }
    PlayStep note(const std::string& mark) {
        // The mark is captured by copy: the step runs frames later, when the argument of note() is
        // gone.
        return PlayStep::run([this, mark] { m_log += mark; });
    }
    engine::ui::Widget* widget(const std::string& name, const engine::Vec2& at) {
        engine::ui::Widget* w = engine::ui::Widget::create();
        w->setName(name);
        w->setContentSize({200, 100});
        w->setPosition(at);
        w->setTouchEnabled(true);
        m_scene->addChild(w);
        return w;
    }
    testsupport::Harness m_harness;
    engine::Scene* m_scene = nullptr;
    std::string m_log;
};

TEST_F(Steps, RunInOrderWithADecisionsStepsFirstThenFinishOnce) {
    int finished = 0;
    StepRunner runner([&] {
        ++finished;
        // Logging the end into the same string as the marks shows that it comes after "d", not
        // just that it happened.
        m_log += "|";
    });
    runner.append({note("a"),
                   runner.decide([this] { return std::vector<PlayStep>{note("b"), note("c")}; }),
                   PlayStep::wait(0.5), note("d")});
    runner.start();
    m_harness.advanceFrames(4);  // a, the decision, b, c
    EXPECT_EQ(m_log, "abc") << "one step a frame, the decided ones before those queued";
    m_harness.advanceSeconds(1);
    EXPECT_EQ(m_log, "abcd|");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner.isRunning());
}

TEST_F(Steps, AStepThatStopsThePlayEndsNothingMore) {
    int finished = 0;
    StepRunner runner([&] { ++finished; });
    // This step never reports itself done; at frame count 2 it stops the runner from inside its
    // own callback. Neither its closing "end" nor the queued "never" may then reach the log.
    PlayStep stopping{nullptr, [&](int frames) {
                          if (frames == 2) runner.stop();
                          return false;
                      },
                      [this] { m_log += "end"; }};
    runner.append({note("a"), stopping, note("never")});
    runner.start();
    m_harness.advanceSeconds(1);
    EXPECT_EQ(m_log, "a");
    EXPECT_EQ(finished, 0) << "a stopped play is not a finished one";
    EXPECT_FALSE(runner.isRunning());
}

TEST_F(Steps, ATapPressesTheVisibleNodeOfItsPathOnly) {
    int hidden = 0, shown = 0;
    // Both widgets are called "target" and the hidden one is added first, so a lookup that took
    // the first match by name would press the wrong one.
    engine::ui::Widget* a = widget("target", {300, 400});
    a->setVisible(false);
    a->addClickEventListener([&](engine::Ref*) { ++hidden; });
    widget("target", {700, 1200})->addClickEventListener([&](engine::Ref*) { ++shown; });
    StepRunner runner(nullptr);
    runner.append({PlayStep::tap("target"), PlayStep::tap("nothing here")});
    runner.start();
    m_harness.advanceFrames(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0) << "a hidden node is not where a finger finds it";
}

TEST_F(Steps, ADragMovesEveryFrameAndLiftsAtItsEnd) {
    engine::ui::Widget* pad = widget("pad", {480, 852});
    pad->setContentSize({960, 1704});
    pad->setPosition({480, 852});
    std::string phases;
    pad->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // The event's numeric value picks the letter: 0 began, 1 moved, 2 ended, 3 cancelled. A
        // drag over 4 frames must read as B, four M and E.
        phases += "BMEC"[static_cast<int>(type)];
    });
    StepRunner runner(nullptr);
    runner.append(PlayStep::drag({480, 800}, {480, 300}, 4));
    runner.start();
    m_harness.advanceFrames(10);
    EXPECT_EQ(phases, "BMMMME");
}

}  // namespace
