// The clear screen's popups and adverts: the area-unlock popup after the count shows a reward
// paid and stored with the clear (capped like the count, never cutting hearts held; kept by a
// game killed with the popup open, never paid twice), the event loop's reward popup likewise for
// hearts or a character without touching the event score, a clear that cannot be stored told
// and shown as paying nothing, the reminder question holds the count back, the interstitial
// waits when a popup comes, the gacha button (and a gacha that cannot open), and the native
// advert shown after the count, giving way to popups and hidden on leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/DatabaseStatus.h"
#include "data/SqliteConnection.h"
#include "data/StringUtil.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/Button.h"
#include "lifecycle/AppDelegate.h"
#include "screens/GachaScene.h"
#include "ui/PopupRewardHeart.h"
#include "unit/game/screens/overlays/ClearFixture.h"

using cleartest::ClearScreenTest;
using cleartest::RecordingClear;
using cleartest::kWholeAnimation;

namespace {

constexpr auto kEnded = engine::ui::Widget::TouchEventType::ENDED;

class ClearPopupTest : public ClearScreenTest {
protected:
    /// Stage 8 as the last clear the first area needs; the second area pays `reward`.
    void prepareAreaUnlock(int reward) {
        game()->editMaster().areaUnlocks[1] = AreaUnlock{1, 8, 0};
        game()->editMaster().areaUnlocks[2] = AreaUnlock{2, 8, reward};
        game()->editMaster().areaUnlocks[3] = AreaUnlock{3, 8, 9};
        for (int id = 1; id <= 7; ++id) game()->userStages[id] = UserStage{id, true};
        game()->setStageNumber(8);
        // As the stage select last saw it: three clears short. The screen counts again.
        game()->setRequireClearCount(3);
    }
    /// Event stages 101-103; the player is on the last one of loop `loopCount` + 1.
    void prepareEventLoop(int loopCount, RankingLoopReward reward) {
        game()->setIsEventStage(true);
        game()->editMaster().rankings[1] = Ranking{};
        game()->editMaster().rankings[1].id = 1;
        game()->editMaster().rankings[1].stageTop = 101;
        game()->editMaster().rankings[1].stageEnd = 103;
        game()->editMaster().rankingLoopRewards[1] = reward;
        UserRanking& record = game()->userRankings[1];
        record.id = 1;
        record.progress = 2;
        record.loopCount = loopCount;
    }
    engine::Node* popupClose(ClearScreen* clear) { return find(clear->getUnlockPopup(), "btn_close"); }
};

struct UnlockCase {
    const char* name;
    int hearts, reward, heartsAfter;
};

TEST_F(ClearPopupTest, AnAreaUnlockClearPaysWithTheClearAndThePopupShowsItOnce) {
    const UnlockCase cases[] = {
        {"20 + 3 from the stage + 5", 20, 5, 28},
        {"the total stops at 999", 990, 9, 999},
        {"hearts above 999 are kept", 1500, 5, 1500},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        game()->resetForTests();
        prepareAreaUnlock(c.reward);
        game()->setHeart(c.hearts);
        game()->setIsEnableShowInterstitial(true);
        RecordingClear* clear = playClear(3, static_cast<float>(c.hearts));
        ASSERT_NE(clear->getUnlockPopup(), nullptr);
        EXPECT_TRUE(clear->getUnlockPopup()->isVisible());
        EXPECT_TRUE(game()->getIsPopShow());
        EXPECT_EQ(textOf(clear->getUnlockPopup(), "heart_text"), MLUtil::StringUtil::zeroPadNumber(c.reward, 2));
        // Already in the file while the popup is open: a game killed now keeps the reward.
        EXPECT_EQ(savedHearts(), c.heartsAfter);
        EXPECT_TRUE(game()->getLastClear().areaOpened);
        // The popup comes instead of the interstitial, which stays due.
        EXPECT_TRUE(game()->getIsEnableShowInterstitial());
        // The screen's own buttons wait for the popup.
        clear->pushStageSelect(nullptr, kEnded);
        m_harness.advanceFrames(2);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_scene);

        tapWidget(popupClose(clear));
        EXPECT_EQ(game()->getHeart(), c.heartsAfter);
        EXPECT_EQ(savedHearts(), c.heartsAfter) << "closing pays nothing more";
        EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), MLUtil::StringUtil::zeroPadNumber(std::min(999, c.heartsAfter), 3))
            << "the counter shows the total with the reward";
        EXPECT_FALSE(game()->getIsPopShow());
        EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
        clear->pushClose(nullptr, kEnded);
        EXPECT_EQ(game()->getHeart(), c.heartsAfter);
        clear->removeFromParent();
    }
}

// The game dies (SIGKILL) with the popup open: the next launch reads the file alone. The reward
// is there, and neither a replay of the stage nor the next clear pays it again.
TEST_F(ClearPopupTest, AGameKilledWithTheUnlockPopupOpenKeepsTheRewardAndNeverPaysItTwice) {
    prepareAreaUnlock(5);
    game()->setHeart(20);
    RecordingClear* clear = playClear(3, 20);
    ASSERT_TRUE(clear->getUnlockPopup()->isVisible());
    clear->removeFromParent();

    game()->resetForTests();
    game()->initialize();
    EXPECT_EQ(game()->getHeart(), 28);
    EXPECT_EQ(game()->getUserStage(8).id, 8);
    for (int stage : {8, 9}) {
        SCOPED_TRACE(stage);
        int held = game()->getHeart();
        game()->editMaster().areaUnlocks[1] = AreaUnlock{1, 8, 0};
        game()->editMaster().areaUnlocks[2] = AreaUnlock{2, 8, 5};
        game()->setStageNumber(stage);
        RecordingClear* again = playClear(1, static_cast<float>(held));
        EXPECT_FALSE(again->getUnlockPopup()->isVisible());
        EXPECT_FALSE(game()->getLastClear().areaOpened);
        EXPECT_EQ(game()->getHeart(), held + 1);
        EXPECT_EQ(savedHearts(), held + 1);
        again->removeFromParent();
    }
}

// The clear that opens the last area leaves no quota to count down: a first clear inside that
// area, later in the same run, opens nothing and shows no popup (not an empty one).
TEST_F(ClearPopupTest, AFirstClearInTheLastAreaOpensNothing) {
    game()->editMaster().areaUnlocks[1] = AreaUnlock{1, 8, 0};
    game()->editMaster().areaUnlocks[2] = AreaUnlock{2, 8, 5};
    for (int id = 1; id <= 7; ++id) game()->userStages[id] = UserStage{id, true};
    game()->setStageNumber(8);
    game()->setHeart(20);
    RecordingClear* opening = playClear(3, 20);
    ASSERT_TRUE(opening->getUnlockPopup()->isVisible()) << "stage 8 opens the second and last area";
    tapWidget(popupClose(opening));
    opening->removeFromParent();

    game()->setStageNumber(9);
    RecordingClear* clear = playClear(2, 28);
    EXPECT_FALSE(game()->getLastClear().areaOpened);
    EXPECT_EQ(game()->getLastClear().areaReward, 0);
    EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
    EXPECT_FALSE(game()->getIsPopShow());
    EXPECT_EQ(game()->getHeart(), 30);
    EXPECT_EQ(game()->getRequireClearCount(), 0) << "no clear is needed any more";
    clear->removeFromParent();
}

// A clear whose save does not reach the file: the player is told once (log and message box),
// and the screen shows nothing as paid: no gain on the counter, no reward popup.
TEST_F(ClearPopupTest, AClearThatCannotBeStoredIsToldAndShowsNothingAsPaid) {
    struct Restore {
        ~Restore() { DatabaseStatus::reset(); }
    } restore;
    DatabaseStatus::reset();
    prepareAreaUnlock(5);
    game()->setHeart(20);
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(table(sqliteDAO::kUserStage)->getDBPath(), GameSettings::getInstance().dbPassphrase), 0);
        ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON user_stage WHEN NEW.id = 8 "
                          "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"), 0);
    }
    RecordingClear* clear = playClear(3, 20);
    EXPECT_FALSE(game()->getLastClear().stored);
    EXPECT_EQ(game()->getHeart(), 20);
    EXPECT_EQ(game()->getUserStage(8).id, 0);
    EXPECT_EQ(savedHearts(), 0);
    EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), "020");
    EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
    EXPECT_FALSE(game()->getIsPopShow());
    auto boxes = m_host.callsTo(host::methods::kShowMsg);
    ASSERT_EQ(boxes.size(), 1u) << "told once, though the screen's own save at the end fails too";
    EXPECT_EQ(std::get<std::string>(boxes[0].args[0]), "データを保存できませんでした。");
    EXPECT_EQ(m_log.count("the save did not reach the file"), 1u);
}

TEST_F(ClearPopupTest, AnOrdinaryClearShowsNoPopupAndTheDueInterstitialConsumesItsTurn) {
    game()->setStageNumber(3);
    game()->setHeart(10);
    game()->setIsEnableShowInterstitial(true);
    RecordingClear* clear = playClear(2, 10);
    EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
    EXPECT_FALSE(game()->getIsPopShow());
    EXPECT_FALSE(game()->getIsEnableShowInterstitial());
    EXPECT_EQ(game()->getHeart(), 12);
}

struct LoopCase {
    const char* name;
    int loopCount;
    RankingLoopReward reward;
    const char* text;
};

TEST_F(ClearPopupTest, CompletingTheEventLoopShowsItsRewardAndPaysItOnceAwayFromTheScore) {
    const LoopCase cases[] = {
        {"hearts", 0, RankingLoopReward{1, 1, 1, 100, true, 5, 0}, "イベントステージ1回クリア\nそんな君にハートをあげちゃう!"},
        {"a character", 2, RankingLoopReward{1, 1, 1, 100, false, 1, 2}, "イベントステージ3回クリア\nそんな君にキャラをあげちゃう!"},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        game()->resetForTests();
        prepareEventLoop(c.loopCount, c.reward);
        game()->setHeart(30);
        RecordingClear* clear = playClear(2, 7);
        UserRanking& record = game()->userRankings[1];
        EXPECT_EQ(record.loopCount, c.loopCount + 1);
        EXPECT_EQ(record.progress, 0);
        ASSERT_TRUE(clear->getUnlockPopup()->isVisible());
        // Paid and stored with the clear that completed the loop, before the popup is closed.
        EXPECT_EQ(savedHearts(), c.reward.heart_or_chara ? 35 : 30);
        EXPECT_EQ(table(sqliteDAO::kUserRanking)->getOneDataById(1, "loopCount"), std::to_string(c.loopCount + 1));
        if (!c.reward.heart_or_chara) {
            EXPECT_EQ(table(sqliteDAO::kUserCharacter)->getOneDataById(2, "count"), "1");
        }
        EXPECT_EQ(textOf(clear->getUnlockPopup(), "Text_12"), c.text);
        EXPECT_EQ(visibleAt(clear->getUnlockPopup(), "Stage_heart_4"), c.reward.heart_or_chara);

        tapWidget(popupClose(clear));
        clear->pushClose(nullptr, kEnded);
        EXPECT_EQ(game()->getHeart(), c.reward.heart_or_chara ? 35 : 30);
        if (!c.reward.heart_or_chara) {
            EXPECT_EQ(game()->userCharacters[2].id, 2);
            EXPECT_EQ(game()->userCharacters[2].count, 1);
            EXPECT_TRUE(game()->userCharacters[2].isNew);
        }
        // The counter keeps the event score; the score itself is the game scene's.
        EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), "009");
        EXPECT_EQ(record.loopCount, c.loopCount + 1);
        clear->removeFromParent();
    }
}

TEST_F(ClearPopupTest, AFirstEventClearGivesThePlayerARankingRecordWithAScoreOfZero) {
    // A mask other than 0, so that an unmasked record would read as a score; put back after.
    struct Restore {
        uint32_t mask;
        ~Restore() { GameSettings::getInstance().scoreMask = mask; }
    } restore{GameSettings::getInstance().scoreMask};
    ASSERT_TRUE(GameSettings::getInstance().set("score_mask", "0x5A17C3E9"));
    prepareEventLoop(0, RankingLoopReward{1, 1, 1, 100, true, 5, 0});
    game()->userRankings.clear();
    RecordingClear* clear = playClear(1, 0);
    ASSERT_EQ(game()->userRankings.count(1), 1u);
    EXPECT_EQ(game()->getRankingScore(1), 0);
    EXPECT_EQ(game()->userRankings[1].progress, 1);
    EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
}

TEST_F(ClearPopupTest, AnEventClearInsideTheLoopShowsNoPopup) {
    prepareEventLoop(0, RankingLoopReward{1, 1, 1, 100, true, 5, 0});
    game()->userRankings[1].progress = 0;
    game()->setHeart(30);
    RecordingClear* clear = playClear(2, 7);
    EXPECT_FALSE(clear->getUnlockPopup()->isVisible());
    EXPECT_FALSE(game()->getIsPopShow());
    EXPECT_EQ(game()->getHeart(), 30);
}

TEST_F(ClearPopupTest, TheReminderQuestionComesFirstAndTheCountFollowsItsAnswer) {
    game()->setIsPushPopShow(true);
    game()->setHeart(20);
    RecordingClear* clear = playClear(5, 20);
    EXPECT_FALSE(game()->getIsPushPopShow());
    EXPECT_TRUE(game()->getIsPopShow());
    // The count waits (the hearts were paid with the clear).
    EXPECT_EQ(clear->shown, std::vector<int>{20});
    tapWidget(find(clear, "btn_no"));
    m_harness.advanceSeconds(kWholeAnimation);
    EXPECT_EQ(game()->getHeart(), 25);
    EXPECT_EQ(clear->shown.size(), 11u);
    EXPECT_EQ(clear->shown.back(), 25);
}

TEST_F(ClearPopupTest, GachaLeadsOnWithEnoughHeartsAndOffersHeartsOtherwise) {
    game()->setGachaCost(10);
    game()->resetTutorialProgress(kTutorialDone);
    game()->setHeart(9);
    RecordingClear* clear = playClear(0, 9);
    tapWidget(find(clear->getRoot(), "btn_gacha"));
    EXPECT_TRUE(game()->getIsPopShow());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_scene);
    ASSERT_NE(childOf<PopupHeartShortage>(clear), nullptr);
    tapWidget(find(childOf<PopupHeartShortage>(clear), "btn_close"));
    EXPECT_FALSE(game()->getIsPopShow());

    game()->setHeart(10);
    tapWidget(find(clear->getRoot(), "btn_gacha"));
    m_harness.advanceFrames(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), m_scene);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<GachaScene*>(running->getChildren().front()), nullptr);
}

// The gacha's layout is damaged: the gacha cannot open, and the clear screen stays as it was,
// its buttons still leading on (the gacha once it can be read, the stage select).
TEST_F(ClearPopupTest, AGachaThatCannotOpenLeavesTheClearScreenUsable) {
    testsupport::TempDir damaged;
    std::filesystem::create_directories(damaged.path() + "/res");
    std::ofstream(damaged.path() + "/res/Gacha.csb") << "not a layout";
    auto& files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files.getSearchPaths();
    struct Restore {
        std::vector<std::string> paths;
        ~Restore() {
            engine::FileUtils::getInstance().setSearchPaths(paths);
            engine::CSLoader::getInstance().purgeCache();
        }
    } restore{paths};
    game()->setGachaCost(10);
    game()->resetTutorialProgress(kTutorialDone);
    game()->setHeart(10);
    RecordingClear* clear = playClear(0, 10);
    files.addSearchPath(damaged.path(), true);
    engine::CSLoader::getInstance().purgeCache();
    tapWidget(find(clear->getRoot(), "btn_gacha"));
    m_harness.advanceFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_scene);
    EXPECT_TRUE(m_log.contains("gacha: the scene cannot be built"));
    EXPECT_FALSE(game()->getIsPopShow());

    files.setSearchPaths(paths);
    engine::CSLoader::getInstance().purgeCache();
    tapWidget(find(clear->getRoot(), "btn_gacha"));
    m_harness.advanceFrames(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, m_scene) << "the same button leads on once the gacha can open";
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<GachaScene*>(running->getChildren().front()), nullptr);
}

TEST_F(ClearPopupTest, TheNativeAdvertComesAfterTheCountGivesWayToPopupsAndGoesOnLeaving) {
    game()->editMaster().parameters["nativeAdReload"] = 3;  // below the 10 s floor
    game()->resetTutorialProgress(kTutorialDone);
    game()->setStageNumber(3);
    RecordingClear* clear = addClear();
    // The layout's advert area, in screen units.
    auto created = m_host.callsTo(host::methods::kCreateNendNative);
    ASSERT_EQ(created.size(), 1u);
    engine::Node* area = find(clear->getRoot(), "Panel_8");
    engine::Vec2 corner = area->getParent()->convertToWorldSpace(area->getPosition());
    EXPECT_EQ(std::get<int32_t>(created[0].args[0]), static_cast<int>(corner.x));
    EXPECT_EQ(std::get<int32_t>(created[0].args[2]), static_cast<int>(area->getContentSize().width));
    EXPECT_EQ(m_host.count(host::methods::kShowNendNative), 0u);

    clear->initCountAnim(1, 1);
    clear->startAnimation();
    m_harness.advanceSeconds(kWholeAnimation);
    EXPECT_EQ(m_host.count(host::methods::kShowNendNative), 1u);
    EXPECT_TRUE(game()->getIsNativeAdShow());
    EXPECT_EQ(m_host.count(host::methods::kLoadNendNative), 1u);
    m_harness.advanceSeconds(10);
    EXPECT_EQ(m_host.count(host::methods::kLoadNendNative), 2u);

    clear->pushStageNext(nullptr, kEnded);  // stage 4 does not exist: the locked popup
    m_harness.advanceSeconds(0.5);
    EXPECT_FALSE(game()->getIsNativeAdShow());
    ASSERT_NE(childOf<PopupLockedStage>(clear), nullptr);
    tapWidget(find(childOf<PopupLockedStage>(clear), "btn_close"));
    m_harness.advanceFrames(2);
    EXPECT_TRUE(game()->getIsNativeAdShow());

    clear->pushStageSelect(nullptr, kEnded);
    EXPECT_FALSE(game()->getIsNativeAdShow());
    EXPECT_EQ(m_host.names().back(), host::methods::kHideNendNative.name);
}

TEST_F(ClearPopupTest, AVideoWatchedOnTheClearScreenPaysOnceAndTheButtonShowsTheCoolDown) {
    AppDelegate::setAdCB();
    game()->editMaster().parameters["adReward"] = 3;
    game()->editMaster().parameters["movieRewardInterval"] = 30;
    game()->setIsVerifiedTimeCorrect(true);
    game()->resetTutorialProgress(kTutorialDone);
    game()->setHeart(10);
    RecordingClear* clear = playClear(2, 10);
    auto* button = dynamic_cast<engine::ui::Button*>(find(clear->getRoot(), "btn_reward"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    tapWidget(button);
    EXPECT_EQ(m_host.count(host::methods::kShowAdstirVideo), 1u);
    for (int code : {102, 105, 104}) m_host.fireAd(code);  // started, rewarded, finished
    m_harness.advanceSeconds(1.0);
    EXPECT_EQ(game()->getHeart(), 15);
    EXPECT_EQ(savedHearts(), 15);
    EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), "015");
    EXPECT_NE(childOf<PopupRewardHeart>(clear), nullptr);
    // The cool-down: the button is off and tells the minutes left.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(visibleAt(clear->getRoot(), "Clear_btm_reward4_9"));
    EXPECT_EQ(textOf(find(clear->getRoot(), "Clear_btm_reward4_9"), "Text_time"), "30");
    // A second finish of the same video pays nothing more.
    m_host.fireAd(104);
    m_harness.advanceSeconds(0.5);
    EXPECT_EQ(game()->getHeart(), 15);
}

}  // namespace
