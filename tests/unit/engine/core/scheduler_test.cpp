// Scheduler: update order, timers, pausing, the main-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

TEST(Scheduler, UpdatesRunByPriorityThenInsertionThenTimers) {
    Scheduler s;
    std::string order;
    // The values are never read; their addresses serve as distinct targets for the scheduler.
    int a, b, c, d;
    s.schedule([&](float) { order += "T"; }, &d, 0, false, "timer");
    s.scheduleUpdate(&a, 5, false, [&](float) { order += "a"; });
    s.scheduleUpdate(&b, -1, false, [&](float) { order += "b"; });
    s.scheduleUpdate(&c, 5, false, [&](float) { order += "c"; });
    s.update(1 / 60.f);
    // Priority -1 puts b first, a and c share 5 and run as added, and the timer comes last
    // although it was scheduled first.
    EXPECT_EQ(order, "bacT");
}

TEST(Scheduler, DelayedRepeatsFireOnTheirFramesAndStop) {
    Scheduler s;
    int target;
    std::vector<int> frames;
    int frame = 0;
    // Three calls in all: after 0.5 s, then every 0.25 s.
    s.schedule([&](float) { frames.push_back(frame); }, &target, 0.25f, 2, 0.5f, false, "k");
    for (frame = 1; frame <= 120; ++frame) s.update(1 / 60.f);
    // At 60 updates a second, 0.5 s is 30 updates and 0.25 s is 15, so the calls fall on 30, 45
    // and 60. The repeat count of 2 comes on top of the first call.
    EXPECT_EQ(frames, (std::vector<int>{30, 45, 60}));
    // A timer that has used up its repeats removes itself.
    EXPECT_FALSE(s.isScheduled("k", &target));
}

TEST(Scheduler, OnceAndUnscheduleFromInsideACallback) {
    Scheduler s;
    int target, once = 0, every = 0;
    s.scheduleOnce([&](float) { ++once; }, &target, 0.1f, "once");
    s.schedule([&](float) {
        // Unscheduling from within the timer's own callback must be allowed and take effect at
        // once: 30 updates follow, but the count stays at 3.
        if (++every == 3) s.unschedule("every", &target);
    }, &target, 0, false, "every");
    for (int i = 0; i < 30; ++i) s.update(1 / 60.f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 3);
}

// A callback that keeps state of its own (a mutable lambda) keeps it from one call to the next,
// for timers and per-frame updates alike.
TEST(Scheduler, ACallbackKeepsItsOwnStateAcrossCalls) {
    Scheduler s;
    int target, updated, timerSeen = 0, updateSeen = 0;
    s.schedule([&timerSeen, calls = 0](float) mutable { timerSeen = ++calls; }, &target, 0, false, "count");
    s.scheduleUpdate(&updated, 0, false, [&updateSeen, calls = 0](float) mutable { updateSeen = ++calls; });
    for (int i = 0; i < 5; ++i) s.update(1 / 60.f);
    // Running a fresh copy of the callback each time would start calls at 0 again and leave this
    // at 1.
    EXPECT_EQ(timerSeen, 5);
    EXPECT_EQ(updateSeen, 5);
}

TEST(Scheduler, PausedTargetSkipsAndResumes) {
    Scheduler s;
    int target, calls = 0;
    s.scheduleUpdate(&target, 0, false, [&](float) { ++calls; });
    s.pauseTarget(&target);
    // A paused target's update is skipped and not saved up, so one update after resuming gives one
    // call, not two.
    s.update(1 / 60.f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&target);
    s.update(1 / 60.f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, WorkPostedFromAnotherThreadRunsOnTheMainLoop) {
    Harness h;
    std::thread::id mainId = std::this_thread::get_id(), ranOn;
    std::thread worker([&] { Director::getInstance()->getScheduler()->runOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // After the join the work has certainly been posted, so the check below tells queued from
    // already run. A default thread id matches no running thread.
    worker.join();
    EXPECT_NE(ranOn, mainId);  // not yet run
    h.advanceFrames(1);
    EXPECT_EQ(ranOn, mainId);
}

TEST(Scheduler, NodeTimersDieWithTheNode) {
    Harness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.1f, "tick");
    h.advanceSeconds(0.5);
    // An interval of 0.1 s fits five times into 0.5 s.
    EXPECT_EQ(calls, 5);
    n->removeFromParent();
    h.advanceSeconds(0.5);
    // No unschedule call is made: leaving the scene is enough to stop the node's timer.
    EXPECT_EQ(calls, 5);
}
