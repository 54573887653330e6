// Layout files: building, the parse cache, nested layouts, bad files, frame-exact timelines.
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using testsupport::LogCapture;

namespace {
// Takes layout files through building, caching, failing and timeline playback, with frames stepped
// by hand. The fixture points the file search at its own folder, empties the parse cache and runs
// an empty scene, so tests start alike. Playback tests call sample(), which runs the layout's
// timeline on its root, then choose a range and advance the harness; the results are read from the
// named nodes below that root and from the last-frame callback.
struct LayoutFixture : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> oldPaths;
    void SetUp() override {
        oldPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({std::string(PELTO_FIXTURES) + "/layout/"});
        // The loader is shared by the whole process, so parses left by an earlier test would upset
        // the parse count and the log checks.
        CSLoader::getInstance().purgeCache();
        scene = Scene::create();
        h.runScene(scene);
    }
    void TearDown() override { FileUtils::getInstance().setSearchPaths(oldPaths); }

    /// Builds sample.csb into the scene and runs its timeline on it.
    std::pair<Node*, ActionTimeline*> sample() {
        Node* root = CSLoader::createNode("res/sample.csb");
        ActionTimeline* tl = CSLoader::createTimeline("res/sample.csb");
        // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
        // pair.
        EXPECT_TRUE(root && tl);
        scene->addChild(root);
        root->runAction(tl);
        return {root, tl};
    }
};
}  // namespace

TEST_F(LayoutFixture, BuildsTheTreeWithNamesAndPropertiesAndParsesOnce) {
    Node* root = CSLoader::createNode("res/sample.csb");
    ASSERT_NE(root, nullptr);
    Node* deep = root->getChildByName("//deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getTag(), 7);
    // Without the // prefix the search stops at direct children, so the same name that was found
    // above gives null here.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->getChildByName("//title")->getOpacity(), 0);
    EXPECT_FALSE(root->getChildByName("star")->isVisible());
    EXPECT_EQ(root->getChildByName("star")->getScaleY(), 2.0f);
    EXPECT_NE(root->getChildByName("badge")->getChildByName("shine"), nullptr);
    // The second build must make new nodes from the stored parse: the pointer differs while the
    // count stays put.
    int parses = CSLoader::getInstance().parseCount();
    Node* again = CSLoader::createNode("res/sample.csb");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, root);
    EXPECT_EQ(CSLoader::getInstance().parseCount(), parses);
}

TEST_F(LayoutFixture, MissingAndMalformedFilesGiveNullAndOneLogLine) {
    for (const char* file : {"res/none.csb", "res/truncated.csb", "res/no_root.csb", "res/bad_position.csb", "res/bad_frames.csb",
                             "res/huge_number.csb"}) {
        // A fresh capture for each file, so that the count of one applies to that file alone.
        LogCapture logs;
        EXPECT_EQ(CSLoader::createNode(file), nullptr) << file;
        EXPECT_EQ(logs.lines().size(), 1u) << file;
        EXPECT_TRUE(logs.contains(file)) << file;
    }
}

TEST_F(LayoutFixture, ALayoutThatNestsItselfStopsWithALogLine) {
    LogCapture logs;
    Node* n = CSLoader::createNode("res/self.csb");
    // The nesting is cut off at a depth limit and logged, but the outer layout is still returned,
    // unlike the malformed files above.
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(logs.contains("nests too deeply"));
}

TEST_F(LayoutFixture, LastFrameCallbackFiresExactlyOnTheLastFrame) {
    auto [root, tl] = sample();
    // The loop counter is declared out here because the callback holds it by reference and reads
    // the step at which it fires; -1 would mean it never did.
    int firedAt = -1, frame = 0;
    tl->setLastFrameCallFunc([&] { firedAt = frame; });
    tl->play("in", false);
    Node* title = root->getChildByName("//title");
    // One advance is one timeline frame, so the range ends on step 10. The ten further steps would
    // overwrite firedAt if the callback came again.
    for (frame = 1; frame <= 20; ++frame) {
        h.advanceFrames(1);
        if (frame == 9) {
            EXPECT_LT(title->getOpacity(), 255);
        }
    }
    EXPECT_EQ(firedAt, 10);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(title->getPosition(), Vec2(0, 0));
    EXPECT_EQ(tl->getCurrentFrame(), 10);
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(LayoutFixture, ALoopingRangeRestartsFromItsStartAndFiresEveryRound) {
    auto [root, tl] = sample();
    std::vector<int> fired;
    int frame = 0;
    tl->setLastFrameCallFunc([&] { fired.push_back(frame); });
    tl->gotoFrameAndPlay(20, 29, true);
    for (frame = 1; frame <= 30; ++frame) {
        h.advanceFrames(1);
        // Step 9 shows frame 29, so step 10 is the wrap. It must show frame 20 itself, with the
        // star's rotation back at its starting value, not skip to 21.
        if (frame == 10) {
            EXPECT_EQ(tl->getCurrentFrame(), 20);
            EXPECT_FLOAT_EQ(root->getChildByName("star")->getRotation(), 0);
        }
    }
    // Ten frames a round (20..29): the last frame comes at 9, 19 and 29.
    EXPECT_EQ(fired, (std::vector<int>{9, 19, 29}));
}

TEST_F(LayoutFixture, CallbackMayChainTheNextRangeAndPlayingPastTheEndHolds) {
    auto [root, tl] = sample();
    std::vector<int> fired;
    int frame = 0;
    // The pointer is copied under a new name because C++17 does not let a lambda capture a
    // structured binding. The size check starts the second range once only; without it each ending
    // would start another.
    tl->setLastFrameCallFunc([&, timeline = tl] {
        fired.push_back(frame);
        if (fired.size() == 1) timeline->gotoFrameAndPlay(20, 31, false);  // two frames past the last key
    });
    tl->play("in", false);
    for (frame = 1; frame <= 40; ++frame) h.advanceFrames(1);
    // The first range ends on step 10 and the callback jumps to frame 20. Eleven more frames reach
    // 31, hence step 21.
    EXPECT_EQ(fired, (std::vector<int>{10, 21}));
    // The last key is at frame 29, so frames 30 and 31 keep its value.
    EXPECT_FLOAT_EQ(root->getChildByName("star")->getRotation(), 90);
}

TEST_F(LayoutFixture, StepTracksAndGotoFrameAndPause) {
    auto [root, tl] = sample();
    // Visibility switches at its key with no blending: still hidden on frame 4, shown on 5. The
    // jump applies the frame at once, before any advance.
    tl->gotoFrameAndPause(4);
    EXPECT_FALSE(root->getChildByName("star")->isVisible());
    tl->gotoFrameAndPause(5);
    EXPECT_TRUE(root->getChildByName("star")->isVisible());
    h.advanceFrames(5);
    EXPECT_EQ(tl->getCurrentFrame(), 5);
    AnimationInfo info = tl->getAnimationInfo("idle");
    EXPECT_EQ(info.startIndex, 20);
    EXPECT_EQ(info.endIndex, 29);
    EXPECT_TRUE(tl->IsAnimationInfoExists("in"));
    EXPECT_FALSE(tl->IsAnimationInfoExists("out"));
    LogCapture logs;
    tl->play("out", false);
    EXPECT_TRUE(logs.contains("no animation named \"out\""));
}

TEST_F(LayoutFixture, ANestedLayoutsOwnTimelineRunsOnTheNestedNode) {
    auto [root, tl] = sample();
    Node* badge = root->getChildByName("badge");
    // The nested file brings its own timeline. Run on the badge node, it looks for its targets
    // below that node, independently of the outer timeline.
    ActionTimeline* own = CSLoader::createTimeline("res/badge.csb");
    ASSERT_NE(own, nullptr);
    badge->runAction(own);
    int fired = 0;
    own->setLastFrameCallFunc([&] { ++fired; });
    own->play("spin", false);
    h.advanceFrames(6);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(badge->getChildByName("shine")->getRotation(), 60);
}

TEST_F(LayoutFixture, TimelinePausesWithItsNode) {
    auto [root, tl] = sample();
    tl->play("in", false);
    h.advanceFrames(3);
    // Pausing the node holds the timeline that runs on it: 3 frames, 5 that do not count, then 2
    // more give frame 5.
    root->pause();
    h.advanceFrames(5);
    EXPECT_EQ(tl->getCurrentFrame(), 3);
    root->resume();
    h.advanceFrames(2);
    EXPECT_EQ(tl->getCurrentFrame(), 5);
}
