// The rewarded-video button group (RewardButton::init on a node built from
// "res/reward.csb"): available, the large or small button shows, is enabled and its bubble bobs;
// cooling down, the grey form shows the minutes left.
#include <gtest/gtest.h>

#include "data/TimeUtil.h"
#include "engine/layout/CSLoader.h"
#include "ui/RewardButton.h"
#include "unit/game/ui/popups/PopupFixture.h"

using popuptest::PopupTest;

namespace {

// Checks how RewardButton::init sets up the video button group for its two sizes and two states.
// Each round sets the movie state first, because init is what applies it, then builds a fresh
// group, runs 0.3 s and looks at the named children. The group is removed before the next round.
class RewardButtonTest : public PopupTest {
protected:
    engine::Node* addGroup() {
        engine::Node* group = engine::CSLoader::createNode("res/reward.csb");
        EXPECT_NE(group, nullptr);
        m_scene->addChild(group);
        return group;
    }
    // A missing child, or one that is not a widget, counts as disabled.
    static bool enabled(engine::Node* group, const char* name) {
        auto* button = dynamic_cast<engine::ui::Widget*>(group->getChildByName(name));
        return button && button->isEnabled();
    }
    static bool shown(engine::Node* group, const char* name) {
        engine::Node* node = group->getChildByName(name);
        return node && node->isVisible();
    }
    // The recover time is based on the game's current time, and the clock must count as verified,
    // since an unverified one reads as 0 minutes left. Keep secondsLeft within 1800, because the
    // remaining time is capped at the 30-minute interval.
    void coolDown(long secondsLeft) {
        game()->editMaster().parameters["movieRewardInterval"] = 30;
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsMovieEnable(false);
        game()->setMovieRecoverTime(static_cast<long>(MLUtil::TimeUtil::getNow()) + secondsLeft);
    }
};

TEST_F(RewardButtonTest, AvailableShowsTheEnabledButtonOfItsSizeWithTheBubbleRunning) {
    struct Case {
        bool small;
        const char* shownName;
        const char* hiddenName;
    };
    for (const Case& c : {Case{false, "btn_reward", "btn_reward2"}, Case{true, "btn_reward2", "btn_reward"}}) {
        SCOPED_TRACE(c.small ? "small" : "large");
        game()->setIsMovieEnable(true);
        engine::Node* group = addGroup();
        RewardButton::init(group, c.small);
        m_harness.advanceSeconds(0.3);
        EXPECT_TRUE(shown(group, c.shownName));
        EXPECT_FALSE(shown(group, c.hiddenName));
        EXPECT_FALSE(shown(group, "Clear_btm_reward4_9"));
        EXPECT_FALSE(shown(group, "Clear_btm_reward3_8"));
        // Both buttons are enabled whatever the size; visibility alone tells them apart.
        EXPECT_TRUE(enabled(group, "btn_reward"));
        EXPECT_TRUE(enabled(group, "btn_reward2"));
        engine::Node* bubble = group->getChildByName(c.shownName)->getChildByName("clear_reward_pop");
        ASSERT_NE(bubble, nullptr);
        // A running action is the sign of the bobbing, so the test does not depend on the bubble's
        // position at a given frame.
        EXPECT_GT(bubble->getNumberOfRunningActions(), 0u) << "the bubble's loop runs";
        group->removeFromParent();
    }
}

TEST_F(RewardButtonTest, CoolingDownShowsTheMinutesLeftOnTheGreyFormOfItsSize) {
    struct Case {
        bool small;
        const char* shownName;
    };
    for (const Case& c : {Case{false, "Clear_btm_reward4_9"}, Case{true, "Clear_btm_reward3_8"}}) {
        SCOPED_TRACE(c.small ? "small" : "large");
        // 9.5 minutes left reads as 10.
        coolDown(570);
        engine::Node* group = addGroup();
        RewardButton::init(group, c.small);
        m_harness.advanceSeconds(0.3);
        EXPECT_TRUE(shown(group, c.shownName));
        EXPECT_FALSE(shown(group, "btn_reward"));
        EXPECT_FALSE(shown(group, "btn_reward2"));
        EXPECT_FALSE(enabled(group, "btn_reward"));
        EXPECT_FALSE(enabled(group, "btn_reward2"));
        // Both grey forms get the minutes, though one is hidden. 570 s is 9.5 minutes and rounds
        // up to 10; it would still do so after 29 more seconds, so a slow run does not change the
        // result.
        EXPECT_EQ(textOf(group->getChildByName("Clear_btm_reward4_9"), "Text_time"), "10");
        EXPECT_EQ(textOf(group->getChildByName("Clear_btm_reward3_8"), "Text_time"), "10");
        group->removeFromParent();
    }
}

}  // namespace
