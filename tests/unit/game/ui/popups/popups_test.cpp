// The modal popups: close is dead while the show animation runs; the global popup flag is set
// from show to the end of the hide animation and never left set; the heart count of the
// heart-shortage popup is the one at creation; the locked-stage texts; the push popup's answers
// reach the settings record.
#include <gtest/gtest.h>

#include "ui/PopupHeartShortage.h"
#include "ui/PopupLockedStage.h"
#include "ui/PopupPush.h"
#include "ui/PopupRewardHeart.h"
#include "ui/PopupShare.h"
#include "ui/PopupShareAlert.h"
#include "ui/PopupShareHeart.h"
#include "unit/game/ui/popups/PopupFixture.h"

using popuptest::PopupTest;

namespace {

// Checks the modal popups one by one on a running scene, with the recording host in place of a
// phone. A test adds a popup, shows it, moves the harness clock past the animation or stops inside
// it, taps a button by name, then reads the shared popup flag, the texts or the settings record.
// The flag belongs to the game state and not to one popup, so several tests check who may clear
// it. Waits matter: a tap made too early is ignored.
class PopupsTest : public PopupTest {
protected:
    // The scene holds the popup from here on, so the returned pointer is good until the popup
    // leaves the scene, unless the test retains it.
    template <typename P>
    P* add(P* popup) {
        EXPECT_NE(popup, nullptr);
        m_scene->addChild(popup);
        return popup;
    }
    // The show animation is 15 frames at 60 a second, 0.25 s; tests add 0.1 s to be clearly past
    // it.
    static constexpr double kAnimation = 15.0 / 60;
};

TEST_F(PopupsTest, CloseIsIgnoredWhileTheShowAnimationRunsAndHidesAfterIt) {
    auto* popup = add(PopupRewardHeart::create());
    int hides = 0;
    popup->setOnHide([&hides] { ++hides; });
    popup->show();
    EXPECT_TRUE(game()->getIsPopShow());
    tapWidget(find(popup, "btn_close"));
    EXPECT_EQ(hides, 0) << "close answered during the show animation";
    // 0.6 s covers both the rest of the 0.25 s animation and the 0.5 s button lock, in case the
    // ignored tap started one.
    waitLock();
    tapWidget(find(popup, "btn_close"));
    EXPECT_EQ(hides, 1);
    // The flag stays until the hide animation ends.
    EXPECT_TRUE(game()->getIsPopShow());
    m_harness.advanceSeconds(0.7);
    EXPECT_FALSE(game()->getIsPopShow());
    EXPECT_FALSE(popup->getLayout()->isVisible());
}

TEST_F(PopupsTest, APopupClosedOrRemovedDuringItsShowAnimationNeverLeavesTheFlagSet) {
    auto* hidden = add(PopupRewardHeart::create());
    hidden->show();
    // Three frames are about 0.05 s, well inside the 0.25 s animation.
    m_harness.advanceFrames(3);
    hidden->hide();
    m_harness.advanceSeconds(1);
    EXPECT_FALSE(game()->getIsPopShow()) << "hidden mid-show";

    auto* removed = add(PopupPush::create());
    removed->show();
    m_harness.advanceFrames(3);
    removed->removeFromParent();
    // No frame runs between the removal and this check, so the removal itself has to clear the
    // flag; a step left for the next frame would come too late.
    EXPECT_FALSE(game()->getIsPopShow()) << "taken off the scene mid-show";

    // Another open popup keeps the flag when one that never showed goes away.
    auto* open = add(PopupHeartShortage::create());
    open->show();
    add(PopupRewardHeart::create())->removeFromParent();
    EXPECT_TRUE(game()->getIsPopShow());
}

// The popup opened first closes first, so a flag simply cleared by any hide would fail here. It
// has to stay set until the last open popup is gone.
TEST_F(PopupsTest, OnePopupClosingLeavesTheFlagToAnotherStillOpen) {
    auto* below = add(PopupShare::create());
    auto* above = add(PopupRewardHeart::create());
    below->show(0);
    above->show();
    m_harness.advanceSeconds(0.5);
    below->hide();
    m_harness.advanceSeconds(1);
    EXPECT_TRUE(game()->getIsPopShow()) << "the reward popup is still open";
    above->hide();
    m_harness.advanceSeconds(1);
    EXPECT_FALSE(game()->getIsPopShow());
}

TEST_F(PopupsTest, HeartShortageCountsTheHeartsAtEachShowingAndOffersTheVideo) {
    game()->setHeart(7);
    auto* popup = add(PopupHeartShortage::create());
    int rewards = 0, hides = 0;
    popup->setOnTapReward([&rewards] { ++rewards; });
    popup->setOnHide([&hides] { ++hides; });
    popup->show();
    m_harness.advanceSeconds(kAnimation + 0.1);
    EXPECT_EQ(textOf(popup, "heart_text"), "07");

    tapWidget(find(popup, "btn_reward"));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hides, 1);
    // Lets the hide animation finish before the same popup is shown again. The count is then 7 + 5
    // = 12, which proves the text is refreshed on show and not just at creation.
    m_harness.advanceSeconds(1);
    game()->addHeart(5);
    popup->show();
    m_harness.advanceSeconds(1);
    EXPECT_EQ(textOf(popup, "heart_text"), "12") << "the hearts the player has now, as the counter shows them";
    EXPECT_TRUE(popup->getLayout()->isVisible());
    popup->hide();
    m_harness.advanceSeconds(1);
    // The game state accepts 1500; the limit of 999 applies to the text shown.
    game()->setHeart(1500);
    popup->show();
    m_harness.advanceSeconds(1);
    EXPECT_EQ(textOf(popup, "heart_text"), "999") << "capped as every counter is";
}

// Type 0 builds its text from the required clear count, 3 here, while type 1 takes its text from
// the master words. Both types take themselves off the scene after closing.
TEST_F(PopupsTest, LockedStageTextsForBothTypesAndTheTypeOnePopupGoesAwayAfterHiding) {
    game()->editMaster().words["popupStageLockedNoRelease"] = "このステージは\nまだ遊べません";
    game()->setRequireClearCount(3);
    struct Case {
        int type;
        std::string text;
    };
    for (const Case& c : {Case{0, "あと3ステージクリアで\n新ステージ解放！"}, Case{1, "このステージは\nまだ遊べません"}}) {
        SCOPED_TRACE(c.type);
        auto* popup = add(PopupLockedStage::create());
        // The popup removes itself once hidden, which could destroy it. This extra reference keeps
        // it alive for the getParent check, and the release below gives it back.
        popup->retain();
        popup->show(c.type);
        EXPECT_EQ(textOf(popup, "Text_1"), c.text);
        m_harness.advanceSeconds(kAnimation + 0.1);
        tapWidget(find(popup, "btn_close"));
        m_harness.advanceSeconds(1);
        EXPECT_EQ(popup->getParent(), nullptr) << "the popup removes itself";
        EXPECT_FALSE(game()->getIsPopShow());
        popup->release();
        waitLock();
    }
}

TEST_F(PopupsTest, PushAnswersReachTheSettingsRecord) {
    struct Case {
        const char* button;
        bool notiBefore, notiAfter;
        size_t initCalls;
    };
    // Each case starts from the opposite of the expected setting, so a button that wrote nothing
    // would fail. Closing counts as a no, and the ok button alone asks the host to set up
    // notifications.
    const Case cases[] = {
        {"btn_no", true, false, 0},
        {"btn_close", true, false, 0},
        {"btn_ok", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_host.clear();
        UserConfig config;
        config.id = 1;
        config.isBGMOn = false;
        config.isSEOn = true;
        config.isNotiOn = c.notiBefore;
        // Starts as already saved, so the false read back later can come only from the popup's
        // answer marking the record as changed.
        config.saved = true;
        game()->setUserConfig(config);
        auto* popup = add(PopupPush::create());
        popup->show();
        m_harness.advanceSeconds(kAnimation + 0.1);
        tapWidget(find(popup, c.button));
        UserConfig after = game()->getUserConfig();
        EXPECT_EQ(after.isNotiOn, c.notiAfter);
        EXPECT_FALSE(after.isBGMOn) << "the music switch is kept";
        EXPECT_TRUE(after.isSEOn);
        EXPECT_FALSE(after.saved) << "the record must reach the next save";
        EXPECT_EQ(m_host.count(host::methods::kOnInitNotification), c.initCalls);
        m_harness.advanceSeconds(1);
        EXPECT_FALSE(game()->getIsPopShow());
        // Taken off by the test so that popups from earlier rounds do not pile up on the scene.
        popup->removeFromParent();
    }
}

TEST_F(PopupsTest, RewardHeartShowsTheWordAndTheWholeHeartsOfTheReward) {
    game()->editMaster().words["popupTextRewardMovie"] = "ありがとう！";
    // 2.9 is cut to 2, not rounded to 3, and padded to two digits as "02".
    game()->editMaster().parameters["adReward"] = 2.9f;
    auto* popup = add(PopupRewardHeart::create());
    EXPECT_EQ(textOf(popup, "Text_12"), "ありがとう！");
    EXPECT_EQ(textOf(popup, "heart_text"), "02");
}

// Master data without the words and numbers the popups read: they show empty texts and zeros,
// log each missing word once, and leave the master collections as they were.
TEST_F(PopupsTest, MissingWordsAndNumbersReadAsEmptyAndAddNothing) {
    game()->editMaster().words.clear();
    game()->editMaster().parameters.clear();
    // The second round reads the same missing words again; the log count of 1 at the end shows
    // that repeats stay silent.
    for (int round = 0; round < 2; ++round) {
        auto* reward = add(PopupRewardHeart::create());
        EXPECT_EQ(textOf(reward, "Text_12"), "");
        EXPECT_EQ(textOf(reward, "heart_text"), "00");
        auto* share = add(PopupShareHeart::create());
        EXPECT_EQ(textOf(share, "heart_text"), "00");
        add(PopupLockedStage::create())->show(PopupLockedStage::kNoRelease);
        add(PopupShare::create());
        PopupShareAlert::prepareText(0, 2, 7);
        PopupShareAlert::prepareText(0, 0, 0);
        m_harness.advanceSeconds(1);
    }
    // Looking up a missing key with a map's operator[] would insert an empty entry, so these
    // checks catch a read that changes the master data.
    EXPECT_TRUE(game()->getWords().empty());
    EXPECT_TRUE(game()->getParameters().empty());
    EXPECT_TRUE(game()->getCharacters().empty());
    for (const char* key : {"popupTextRewardMovie", "popupStageLockedNoRelease", "popupShareText", "shareGet", "hashTag"})
        EXPECT_EQ(m_log.count(std::string("word \"") + key + "\" is missing"), 1u) << key;
}

}  // namespace
