// Action timing on the 1/60 s clock and exact final states.
#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {
// The harness is a member, so the Director is already reset when SetUp runs the scene. Both
// pointers are plain borrowed ones: the scene keeps the node alive only while it is its child.
struct ActionFixture : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
};
}  // namespace

TEST_F(ActionFixture, SequenceOfMoveAndDelayEndsExactlyOnItsFrame) {
    // The callback captures frame by reference, so it records the number of the frame it fires in;
    // -1 means it never ran.
    int doneAtFrame = -1, frame = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5f, {100, 200}), DelayTime::create(0.5f),
                                     CallFunc::create([&] { doneAtFrame = frame; })));
    // The move takes 30 frames and the delay another 30, so the callback is due in frame 60. The
    // 10 frames after that show that nothing moves any more and that the finished action is gone.
    for (frame = 1; frame <= 70; ++frame) {
        h.advanceFrames(1);
        if (frame == 29) {
            EXPECT_LT(node->getPositionX(), 100.0f);
        }
        if (frame == 30) {
            // Compared exactly, not within a tolerance: the last step must set the target itself,
            // not a sum of small steps.
            EXPECT_EQ(node->getPosition(), Vec2(100, 200));
        }
    }
    EXPECT_EQ(doneAtFrame, 60);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionFixture, EveryTweenEndsOnItsExactTarget) {
    node->setOpacity(0);
    // The four actions run side by side with different lengths, the longest 0.7 s or 42 frames, so
    // all are over after 60. BackOut and ElasticOut overshoot on the way, which makes the exact
    // end value worth checking.
    node->runAction(Spawn::create(EaseExponentialOut::create(MoveBy::create(0.3f, {33.3f, -7})),
                                  ActionEase::create(RotateTo::create(0.7f, 270), TweenType::BackOut),
                                  ActionEase::create(ScaleTo::create(0.2f, 2.5f, 0.5f), TweenType::ElasticOut),
                                  FadeIn::create(0.4f)));
    h.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 33.3f);
    EXPECT_FLOAT_EQ(node->getPositionY(), -7.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), -90.0f);  // the short way from 0 to 270
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionFixture, RepeatForeverStaysOnTheFrameGrid) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    // A round is 15 frames, so 120 frames hold 8 calls and the ninth comes at frame 135, not at
    // 134. If the instant callback cost a frame, or rounds drifted, the counts would be off.
    h.advanceFrames(15 * 8);
    EXPECT_EQ(calls, 8);
    h.advanceFrames(14);
    EXPECT_EQ(calls, 8);
    h.advanceFrames(1);
    EXPECT_EQ(calls, 9);
}

TEST_F(ActionFixture, RepeatRunsItsRoundsAndRestartsRelativeActions) {
    int calls = 0;
    // Each round lasts 6 frames, so all three end within 18 of the 60. The move must take a new
    // start point every round, giving 10, 20, 30; with the first start kept it would end at 10.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    h.advanceSeconds(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionFixture, MoveByAddsUpWithOtherMoves) {
    // Each move has to add its own share to the current position. If they wrote start plus delta
    // instead, one would undo the other and one coordinate would stay 0.
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    node->runAction(MoveBy::create(1.0f, {0, 50}));
    h.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.0f);
}

TEST_F(ActionFixture, CallbackThatRemovesItsNodeIsSafeAndLaterStepsDoNothing) {
    int after = 0;
    // The node is removed in frame 6 while its second action is still running. It may be freed by
    // then, so the checks look at the scene and the counter and not at the node.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    h.advanceSeconds(1.0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionFixture, StopByTagAndPauseWithTheNode) {
    Action* a = MoveBy::create(1.0f, {60, 0});
    a->setTag(7);
    node->runAction(a);
    // Half of the move gives x 30, the paused half second adds nothing, and another quarter gives
    // 45. Stopping leaves the node where it is instead of jumping to the end.
    h.advanceSeconds(0.5);
    node->pause();
    h.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    node->resume();
    h.advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 45.0f);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    h.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 45.0f);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionFixture, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* loose = Node::create();
    loose->retain();  // not in a tree yet: the frame's autorelease pool would free it
    loose->runAction(MoveBy::create(0.5f, {10, 0}));
    h.advanceSeconds(0.5);
    // Time spent outside the scene does not count: after entering, the move still needs its full
    // 0.5 s.
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose);
    loose->release();
    h.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.0f);
}

TEST(Tween, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum values being contiguous; a curve added outside Linear to BounceInOut
    // would not be tested.
    for (int i = static_cast<int>(TweenType::Linear); i <= static_cast<int>(TweenType::BounceInOut); ++i) {
        auto type = static_cast<TweenType>(i);
        EXPECT_FLOAT_EQ(tween(type, 0), 0) << i;
        EXPECT_FLOAT_EQ(tween(type, 1), 1) << i;
        // Catches a curve that reaches 1 only through a special case for the end and would visibly
        // jump in the last frame.
        EXPECT_NEAR(tween(type, 0.999f), 1, 0.05) << i;
    }
    TweenType t;
    ASSERT_TRUE(tweenFromName("expoOut", t));
    EXPECT_EQ(t, TweenType::ExpoOut);
    EXPECT_FALSE(tweenFromName("wobble", t));
}
