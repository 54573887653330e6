// The player's state: first launch, loading what was stored, saving, countdowns and the lookups.
#include "StateFixture.h"

#include "screens/LoadingScene.h"
#include "RecordingHost.h"

namespace statetest {
namespace {

using Rows = sqliteDAO::Rows;

// Checks how the game manager returned by game() loads, saves and answers questions about the
// player's state. The state tests put rows in the tables or values in the manager, call
// initialize() or saveData(), and read the result back from the other side. resetForTests()
// followed by initialize() plays the part of a restart, so what is read afterwards must come from
// the tables. The lookup tests do without loading: they fill the master data through editMaster(),
// the user maps directly and the stage rows by SQL. Call order matters, since
// getNewestUnlockStage() also updates the count that getRequireClearCount() returns.
class GameState : public StateTest {};

TEST_F(GameState, FirstLaunchHasTheDefaultsAndTheFirstSaveWritesOnlyWhatIsDue) {
    game()->initialize();
    EXPECT_EQ(game()->getHeart(), 0);
    EXPECT_EQ(game()->getTutorialProgress(), kTutorialNone);
    EXPECT_EQ(game()->getTitleAdCount(), 2);
    EXPECT_EQ(game()->getMenuAdCount(), 2);
    EXPECT_EQ(game()->getNextAdCount(), 2);
    EXPECT_TRUE(game()->getIsDailyShare());
    EXPECT_TRUE(game()->getIsMovieEnable());
    // Both recovery times read -1 while their flags are on, and saveData() stores that -1 as it
    // is.
    EXPECT_EQ(game()->getDailyShareRecoverTime(), -1);
    EXPECT_EQ(game()->getMovieRecoverTime(), -1);
    // A new player already owns one copy of character 1, and it is not marked as new.
    ASSERT_EQ(game()->userCharacters.size(), 1u);
    EXPECT_FALSE(game()->userCharacters[1].isNew);
    EXPECT_EQ(game()->userCharacters[1].count, 1);
    EXPECT_TRUE(game()->getHasFinishedInitialization());

    game()->saveData();
    Rows data = table(sqliteDAO::kUserData)->getAllData();
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0]["id"], "1");
    EXPECT_EQ(data[0]["isMovieEnable"], "1");
    EXPECT_EQ(data[0]["movieRecoverTime"], "-1");
    Rows characters = table(sqliteDAO::kUserCharacter)->getAllData();
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0]["id"], "1");
    EXPECT_EQ(characters[0]["isNew"], "0");
    EXPECT_EQ(characters[0]["count"], "1");
    // Nobody has set a configuration yet, so saving creates no row for it; the reminder test
    // starts from the same unset configuration.
    EXPECT_TRUE(table(sqliteDAO::kUserConfig)->getAllData().empty());
}

// A stored tutorial value of 1 loads as kTutorialNone and a stored character 0 loads as character
// 1. The last case shows that other values pass through: tutorial 5 and character 4 come back
// unchanged.
TEST_F(GameState, StoredValuesLoadWithTheirCorrections) {
    struct Case {
        int storedTutorial, storedChara;
        TutorialProgress tutorial;
        int chara;
    } cases[] = {{1, 0, kTutorialNone, 1}, {2, 3, kTutorialDone, 3}, {5, 4, static_cast<TutorialProgress>(5), 4}};
    for (const Case& c : cases) {
        // The column list and the values are plain SQL text, so numbers are joined in as they are
        // and strings elsewhere carry their own single quotes.
        table(sqliteDAO::kUserData)
            ->replaceBySentence("id, heart, myCharaId, tutorialProgress, versionNumber",
                                "1, 7, " + std::to_string(c.storedChara) + ", " + std::to_string(c.storedTutorial) + ", 4");
        game()->resetForTests();
        game()->initialize();
        EXPECT_EQ(game()->getTutorialProgress(), c.tutorial) << "stored " << c.storedTutorial;
        EXPECT_EQ(game()->getCurrentCharaId(), c.chara);
        EXPECT_EQ(game()->getHeart(), 7);
        EXPECT_EQ(game()->getVersion(), 4);
    }
}

TEST_F(GameState, SavedRecordsComeBackAndScoresStayPlainInTheTable) {
    game()->initialize();
    game()->userStages[3] = UserStage{3, false};
    game()->addUserRanking(1);
    game()->setRankingScore(1, 42);
    game()->setUserConfig(UserConfig{1, false, true, true, false});
    game()->saveData();
    // The score is read straight from the table before the reload, because a round trip through
    // the manager alone would also pass if the score were stored in an encoded form.
    EXPECT_EQ(table(sqliteDAO::kUserRanking)->getOneDataById(1, "score"), "42");

    game()->resetForTests();
    game()->initialize();
    EXPECT_EQ(game()->userStages[3].id, 3);
    EXPECT_EQ(game()->getRankingScore(1), 42);
    EXPECT_FALSE(game()->getUserConfig().isBGMOn);
    EXPECT_TRUE(game()->getUserConfig().isNotiOn);
}

TEST_F(GameState, SettersThatCheckTheirArgument) {
    // Stage 0 is not taken over; the number reads 1 afterwards.
    game()->setStageNumber(0);
    EXPECT_EQ(game()->getStageNumber(), 1);
    // The expected pages fit fifteen stages to a page, counted from 0: (32 - 1) / 15 gives 2 and
    // (15 - 1) / 15 gives 0.
    game()->setStageNumber(32);
    EXPECT_EQ(game()->getPageNumber(), 2);
    game()->setStageNumber(15);
    EXPECT_EQ(game()->getPageNumber(), 0);
    game()->setTutorialProgress(kTutorialDone);
    // Progress does not go back: the setter logs an error and keeps kTutorialDone.
    game()->setTutorialProgress(kTutorialNone);
    EXPECT_EQ(game()->getTutorialProgress(), kTutorialDone);
    EXPECT_TRUE(m_log.contains("error : inputed invalid tutorial progress."));
    game()->setIsEnableShowInterstitial(true);
    // Reading the flag uses it up, so the first call returns true and the second false. A caller
    // that needs the answer twice must keep it.
    EXPECT_TRUE(game()->getIsEnableShowInterstitial());
    EXPECT_FALSE(game()->getIsEnableShowInterstitial());
    // Only the displayed count stops at 999. The draw costing 1234 is still affordable, which
    // shows that the full 1234 hearts are held.
    game()->setHeart(1234);
    EXPECT_EQ(game()->getShowHeart(), 999);
    game()->setGachaCost(1234);
    EXPECT_TRUE(game()->isEnableGacha());
}

// Asking for an advert lowers that type's counter and is due when it reaches 0, which also re-arms
// it from its interval. In the first case menu goes from 1 to 0, the answer is true and the
// counter becomes 5; in the third, title only goes from 3 to 2. Before the tutorial is done
// nothing counts, so the second case leaves menu at 1.
TEST_F(GameState, AdvertCountdowns) {
    struct Case {
        TutorialProgress tutorial;
        AdType type;
        int title, menu, next;
        bool due;
        int titleAfter, menuAfter, nextAfter;
    } cases[] = {
        {kTutorialDone, kAdMenu, 2, 1, 2, true, 2, 5, 2},
        {kTutorialFirstClear, kAdMenu, 2, 1, 2, false, 2, 1, 2},
        {kTutorialDone, kAdTitle, 3, 2, 2, false, 2, 2, 2},
        {kTutorialDone, kAdNext, 2, 2, 1, true, 2, 2, 4},
        // Another countdown already at 0 re-arms and counts, whatever type was asked.
        {kTutorialDone, kAdTitle, 3, 0, 2, true, 2, 5, 2},
    };
    for (const Case& c : cases) {
        game()->resetForTests();
        // The three intervals differ, so a counter re-armed from the wrong parameter shows up in
        // the expected values.
        game()->editMaster().parameters = {{"titleAdInterval", 3}, {"menuAdInterval", 5}, {"nextAdInterval", 4}};
        if (c.tutorial != kTutorialNone) game()->setTutorialProgress(c.tutorial);
        game()->setTitleAdCount(c.title);
        game()->setMenuAdCount(c.menu);
        game()->setNextAdCount(c.next);
        EXPECT_EQ(game()->isEnableShowAdAndCountdown(c.type), c.due);
        EXPECT_EQ(game()->getTitleAdCount(), c.titleAfter);
        EXPECT_EQ(game()->getMenuAdCount(), c.menuAfter);
        EXPECT_EQ(game()->getNextAdCount(), c.nextAfter);
    }
}

// Old reminders are cancelled even when none may be scheduled, so switching notifications off also
// clears those set earlier. When they are allowed, the cancel has to come first, or it would take
// away the ones just registered.
TEST_F(GameState, RemindersAreCancelledFirstAndOnlyScheduledWhenAllowed) {
    host::RecordingHost host;
    game()->editMaster().localPushes = {{1, LocalPush{1, 86400, "あした"}}, {2, LocalPush{2, 259200, "みっか"}}};
    game()->initialize();
    game()->setLocalPush();
    EXPECT_EQ(host.count(host::methods::kOnCancelAll), 1u);
    EXPECT_EQ(host.count(host::methods::kOnRegisterNotificationOnce), 0u);
    EXPECT_TRUE(m_log.contains("setting push NO."));

    // The earlier calls are dropped so that the exact list below holds only the second run: one
    // cancel, then one registration for each of the two reminders.
    host.clear();
    game()->setUserConfig(UserConfig{1, true, true, true, false});
    game()->setLocalPush();
    EXPECT_EQ(host.names(), (std::vector<std::string>{host::methods::kOnCancelAll.name,
                                                      host::methods::kOnRegisterNotificationOnce.name,
                                                      host::methods::kOnRegisterNotificationOnce.name}));
}

class Lookups : public StateTest {
protected:
    // Gives each listed stage an entry in userStages, which is how these tests mark it as cleared.
    // Other entries stay, so several calls add up.
    void clear(std::initializer_list<int> stages) {
        for (int s : stages) game()->userStages[s] = UserStage{s, true};
    }
};

// An area spans eight stages, and the cases sit on the borders: 8 is still area 1 and 9 is area 2,
// while 16 is still area 2 and 17 is area 3.
TEST_F(Lookups, AreaOfAStageByNumber) {
    std::pair<int, int> cases[] = {{1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}};
    for (auto [stage, area] : cases) EXPECT_EQ(game()->getAreaIdByStageId(stage), area) << stage;
}

// Without a gap the answer is the last cleared stage, 5. With 1, 2, 5 and 6 cleared it is 3, the
// first stage not yet cleared, and not 6.
TEST_F(Lookups, NewestClearedStageIsTheFirstGap) {
    clear({1, 2, 3, 4, 5});
    EXPECT_EQ(game()->getNewestCleardStage(), 5);
    game()->userStages.clear();
    clear({1, 2, 5, 6});
    EXPECT_EQ(game()->getNewestCleardStage(), 3);
}

TEST_F(Lookups, NewestUnlockStageFollowsTheAreaQuotas) {
    EXPECT_EQ(game()->getNewestUnlockStage(), 8);  // nothing cleared
    for (int i = 1; i <= 4; ++i) game()->editMaster().areaUnlocks[i] = AreaUnlock{i, 6, 1};
    // Five clears against a quota of 6 keep area 2 shut, so stage 8 stays the last open one and
    // one clear is missing.
    clear({1, 2, 3, 4, 5});
    EXPECT_EQ(game()->getNewestUnlockStage(), 8);
    EXPECT_EQ(game()->getRequireClearCount(), 1);
    // Stage 6 completes area 1, and 9 to 14 are six clears in area 2. That opens area 3 up to
    // stage 24, which has no clears yet and so needs all 6.
    clear({6, 9, 10, 11, 12, 13, 14});
    EXPECT_EQ(game()->getNewestUnlockStage(), 24);
    EXPECT_EQ(game()->getRequireClearCount(), 6);
}

TEST_F(Lookups, EveryQuotaMetOpensTheHighestStage) {
    for (int i = 1; i <= 4; ++i) game()->editMaster().areaUnlocks[i] = AreaUnlock{i, 2, 1};
    // Areas 1 to 3 have their two clears each and area 4 has none. With only four quota rows the
    // fourth holds nothing back, so the answer is the highest stage there is.
    clear({1, 2, 9, 10, 17, 18});
    // A leftover count is planted here to prove that the lookup resets it to 0 when no further
    // area can open.
    game()->setRequireClearCount(1);
    EXPECT_EQ(game()->getNewestUnlockStage(), 32);  // no stage rows: all four areas
    EXPECT_EQ(game()->getRequireClearCount(), 0) << "no clear is needed any more";
    for (int s = 1; s <= 40; ++s) table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", std::to_string(s) + ", 'x'");
    EXPECT_EQ(game()->getNewestUnlockStage(), 40);
}

TEST_F(Lookups, AnAreaWhoseStagesAreNotThereYetIsNeitherOpenedNorAnnounced) {
    // Ten area rows, the stages of four areas: the fourth area's quota opens nothing.
    for (int i = 1; i <= 10; ++i) game()->editMaster().areaUnlocks[i] = AreaUnlock{i, 2, 5 * i};
    for (int s = 1; s <= 32; ++s) table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", std::to_string(s) + ", 'x'");
    // The first three areas meet their quota of 2, and area 4 has one of its two clears.
    clear({1, 2, 9, 10, 17, 18, 25});
    EXPECT_EQ(game()->getNewestUnlockStage(), 32);
    EXPECT_EQ(game()->getRequireClearCount(), 0) << "no clear counts towards an area with no stages";
    game()->setStageNumber(26);
    EXPECT_FALSE(game()->isUnlockArea()) << "a clear announces no area that has no stages";
    // Its stages arrive with the next master data: the ladder goes on.
    for (int s = 33; s <= 40; ++s) table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", std::to_string(s) + ", 'x'");
    // With stages 33 to 40 present, the fourth quota matters again: one clear of two is made, so
    // 32 stays the limit, one is missing, and clearing stage 26, still the current one, would open
    // area 5.
    EXPECT_EQ(game()->getNewestUnlockStage(), 32);
    EXPECT_EQ(game()->getRequireClearCount(), 1);
    EXPECT_TRUE(game()->isUnlockArea());
}

TEST_F(Lookups, AreaUnlockIsAnnouncedOnTheClearThatMeetsTheQuota) {
    for (int i = 1; i <= 4; ++i) game()->editMaster().areaUnlocks[i] = AreaUnlock{i, 6, 1};
    clear({1, 2, 4, 5, 6});
    // The result is dropped on purpose: the call is made for the required count it leaves behind,
    // here 6 - 5 = 1, which the announcement check depends on.
    game()->getNewestUnlockStage();
    game()->setStageNumber(3);
    EXPECT_TRUE(game()->isUnlockArea());
    game()->setStageNumber(2);  // already cleared: no announcement
    EXPECT_FALSE(game()->isUnlockArea());
    game()->setStageNumber(3);
    // The same stage that was just announced stays silent once the event flag is set.
    game()->setIsEventStage(true);
    EXPECT_FALSE(game()->isUnlockArea());
}

TEST_F(Lookups, EventStageRowsComeFromTheEventTables) {
    // The event stage number is the ranking's stageTop plus the player's progress, 100 + 3 = 103.
    // Both tables get a row 103 with different contents, so reading the wrong one would be
    // noticed.
    game()->editMaster().rankings[1].stageTop = 100;
    game()->userRankings[1].progress = 3;
    game()->setIsEventStage(true);
    table(sqliteDAO::kTiledEvent)->replaceBySentence("id, tmx", "103, '<map event/>'");
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "103, '<map normal/>'");
    EXPECT_EQ(game()->getCurrentStageTmx(), "<map event/>");
    EXPECT_EQ(game()->getStageNumber(), 103);
    EXPECT_EQ(game()->getCurrentStageHeart(), 0);
}

TEST_F(Lookups, StageHeartsFirstClearThenRepeat) {
    table(sqliteDAO::kStage)->replaceBySentence("id, areaId, heart, cleardHeart", "4, 1, 3, 1");
    game()->setStageNumber(4);
    EXPECT_EQ(game()->getCurrentStageHeart(), 3);
    clear({4});
    EXPECT_EQ(game()->getCurrentStageHeart(), 1);
}

TEST_F(Lookups, CharacterLayoutPaths) {
    game()->editMaster().characters[3].csbName = "02_01";
    game()->editMaster().characters[4].csbName = "";
    game()->editMaster().characters[5].csbName = "../../etc/passwd";
    game()->setCurrentCharaId(3);
    // An argument of 0 stands for the current character, set to 3 above. An empty layout name, or
    // one holding path parts, falls back to the 01_01 layout.
    EXPECT_EQ(game()->getCharaCsbPath(0), "res/chara_02_01.csb");
    EXPECT_EQ(game()->getCharaCsbPath(4), "res/chara_01_01.csb");
    EXPECT_EQ(game()->getCharaCsbPath(5), "res/chara_01_01.csb");
}

TEST_F(Lookups, BackgroundKeysNeverLeaveTheImageFolder) {
    // The area comes from the stage row here, not from the stage number: stage 1 would be area 1
    // by number, but its row says 2.
    table(sqliteDAO::kStage)->replaceBySentence("id, areaId", "1, 2");
    game()->editMaster().areas[2].bgKey = "02";
    EXPECT_EQ(game()->getCurrentBgPath(), "res/images/BG_02.jpg");
    game()->editMaster().areas[2].bgKey = "../secret";
    EXPECT_EQ(game()->getCurrentBgPath(), "res/images/BG_school.jpg");
}

TEST_F(Lookups, CopiesStillNeededForTheNextEvolution) {
    game()->editMaster().characters[1] = Character{1, "a", "", "", "", 0, 0, 0};
    game()->editMaster().characters[2] = Character{2, "b", "", "", "", 1, 3, 1};
    game()->editMaster().characters[3] = Character{3, "c", "", "", "", 1, 8, 2};
    // Character 1 evolves at 3 and at 8 copies. Owning 1 leaves 2 to go and 4 leaves 4; exactly 3
    // or 8 gives 0, not the distance to the next step. Past the last step, at 9, the answer is -1.
    std::pair<int, int> cases[] = {{1, 2}, {3, 0}, {4, 4}, {8, 0}, {9, -1}};
    for (auto [owned, needed] : cases) {
        game()->userCharacters[1].count = owned;
        EXPECT_EQ(game()->getRequiredCharaCount(1), needed) << owned;
    }
}

TEST_F(Lookups, PrizeTextsByRank) {
    game()->editMaster().characters[4].name = "ルル";
    game()->editMaster().rankingPresents[1] = RankingPresent{1, 1, 1, 1, false, 1, 4};
    game()->editMaster().rankingPresents[2] = RankingPresent{2, 1, 2, 10, true, 30, 0};
    game()->editMaster().rankingPresents[3] = RankingPresent{3, 1, 20, 50, true, 5, 0};
    // Both ends of a rank range count, so 50 still wins hearts. Rank 15 falls between the ranges 2
    // to 10 and 20 to 50 and wins nothing, and so does rank 0.
    std::pair<int, std::string> cases[] = {{0, "なし"}, {1, "ルル × 1"}, {7, "ハート × 30"}, {15, "なし"}, {50, "ハート × 5"}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(game()->getPresentStringByRank(rank), text) << rank;
}

TEST_F(Lookups, LoopRewardByLoopCountAndBeyondTheLastRange) {
    EXPECT_EQ(game()->getCurrentRankingLoopReward().quantity, 0);  // none at all: an empty reward
    game()->editMaster().rankingLoopRewards[1] = RankingLoopReward{1, 1, 1, 1, true, 3, 0};
    game()->editMaster().rankingLoopRewards[2] = RankingLoopReward{2, 1, 2, 5, true, 5, 0};
    // The range is looked up with the loop count plus one: 0 loops falls in 1 to 1, and 4 loops
    // still in 2 to 5. At 9 loops no range fits, and the last reward goes on being given.
    std::pair<int, int> cases[] = {{0, 3}, {1, 5}, {4, 5}, {9, 5}};
    for (auto [loops, quantity] : cases) {
        game()->userRankings[1].loopCount = loops;
        EXPECT_EQ(game()->getCurrentRankingLoopReward().quantity, quantity) << loops;
    }
}

TEST_F(Lookups, BannerDrawReachesEveryBannerByItsWeight) {
    game()->editMaster().banners = {{1, Banner{1, "a", 1}}, {2, Banner{2, "b", 1}}, {3, Banner{3, "c", 2}}};
    std::map<int, int> seen;
    srand48(7);
    for (int i = 0; i < 4000; ++i) ++seen[game()->getBannerId()];
    ASSERT_EQ(seen.size(), 3u);
    // Weights 1, 1 and 2 share 4000 draws as 1000, 1000 and 2000. The margin of 150 is more than
    // four standard deviations, and the fixed seed makes the draws repeatable.
    EXPECT_NEAR(seen[1], 1000, 150);
    EXPECT_NEAR(seen[2], 1000, 150);
    EXPECT_NEAR(seen[3], 2000, 150);
}

TEST_F(Lookups, ShareTexts) {
    game()->editMaster().words = {{"shareClear", "をクリア！"}, {"shareFailed", "で失敗…"}};
    game()->setStageNumber(7);
    // The three %s stay in the text for a later step to fill in, so they must survive the joining.
    EXPECT_EQ(game()->getShareText(true), "ステージ7をクリア！%s %s \n %s");
    game()->editMaster().rankings[1].rankingName = "夏祭り";
    game()->editMaster().rankings[1].targetId = 2;
    game()->editMaster().girls[2].girlName = "海辺の女の子";
    game()->addUserRanking(1);
    game()->setRankingScore(1, 12);
    game()->setIsEventStage(true);
    // For an event the text is built from the ranking's name, the score and the girl found through
    // targetId. The shareFailed word does not appear, although false is passed.
    EXPECT_EQ(game()->getShareText(false), "夏祭りで12人の海辺の女の子を射抜きました！%s %s \n %s");
}

}  // namespace
}  // namespace statetest
