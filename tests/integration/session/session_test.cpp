// Whole sessions of the real game as a player meets them, from the first launch to a second one
// that finds everything, with only taps and drags; the database file read after each step.
#include "SessionFixture.h"

#include "screens/StageSelectScene.h"

namespace sessiontest {
namespace {

class Session : public SessionTest {
protected:
    int hearts() const { return sqlInt("SELECT heart FROM user_data WHERE id = 1"); }
    std::string cleared() const { return sqlList("SELECT id FROM user_stage WHERE id > 0 ORDER BY id"); }
    int firstClearReward(int stageNumber) const {
        return sqlInt("SELECT heart FROM stage WHERE id = " + std::to_string(stageNumber));
    }
    /// A stage played with its stored solution, then the clear counted out, with what it stored
    /// (`areaReward`: the reward of the area this clear opens, paid in the same save).
    void clearStage(int stageNumber, int areaReward = 0) {
        SCOPED_TRACE("stage " + std::to_string(stageNumber));
        int before = game()->getHeart();  // what the header shows as the stage starts
        ASSERT_TRUE(play(solution(stageNumber, false)));
        ASSERT_EQ(stage()->getResult(), GameScene::Result::kCleared);
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM user_stage WHERE id = " + std::to_string(stageNumber)), 1);
        EXPECT_EQ(hearts(), std::min(999, before + firstClearReward(stageNumber) + areaReward))
            << "the first clear's reward (and the area's it opens), stored with it";
        // Some clears first ask whether reminders may come; the count waits for the answer.
        ASSERT_TRUE(waitFor([] { return onScreen("Clear") || visible("clear btn_ok"); }, 20));
        if (visible("clear btn_ok")) {
            ASSERT_TRUE(tapUntil(
                "clear btn_ok", [] { return onScreen("Clear"); }, 10));
            EXPECT_EQ(sqlInt("SELECT isNotiOn FROM user_config WHERE id = 1"), 1) << "the yes is stored";
            m_remindersAnswered = true;
        }
    }
    bool m_remindersAnswered = false;
};

TEST_F(Session, FirstLaunchThroughTheTutorialStagesTheEventAndASecondLaunch) {
    // First launch: the master data comes in from the bundled asset folder; a new player.
    launch();
    EXPECT_GT(sqlInt("SELECT COUNT(*) FROM stage"), 30);
    EXPECT_EQ(cleared(), "");

    // Title → the stage select in its tutorial form → stage 1.
    ASSERT_TRUE(tapUntil("btn_start", [] { return cellOf(1) != nullptr; }));
    ASSERT_TRUE(stageSelect()->isTutorialForm());
    ASSERT_TRUE(tapCell(1)) << "stage 1 starts from its cell";
    clearStage(1);
    EXPECT_EQ(cleared(), "1");
    EXPECT_EQ(sqlInt("SELECT tutorialProgress FROM user_data WHERE id = 1"), kTutorialFirstClear);

    // The tutorial's hand points at "next": stage 2, then its clear leads to the tutorial gacha.
    ASSERT_TRUE(tapUntil(
        "btn_next", [] { return playing(2); }, 20));
    clearStage(2);
    EXPECT_EQ(cleared(), "1 2");
    EXPECT_EQ(sqlInt("SELECT tutorialProgress FROM user_data WHERE id = 1"), kTutorialDone);

    // The tutorial gacha: the lever pulled down, the draw played out to its card.
    int characters = sqlInt("SELECT COALESCE(SUM(count), 0) FROM user_character");
    int heldBeforeDraw = hearts();
    ASSERT_TRUE(tapUntil(
        "btn_gacha", [] { return onScreen("Gacha"); }, 20))
        << "the gacha button of the tutorial clear";
    wait(1.5);
    m_harness.drag({480, 800}, {480, 300}, 20);  // the lever, pulled down
    ASSERT_TRUE(waitFor([] { return onScreen("GachaResult"); }, 40)) << "the tutorial draw plays to its result";
    EXPECT_EQ(sqlInt("SELECT COALESCE(SUM(count), 0) FROM user_character"), characters + 1)
        << "one character drawn and stored";
    EXPECT_EQ(hearts(), heldBeforeDraw - game()->getGachaCost()) << "its cost, in the same save";
    ASSERT_TRUE(tapUntil(
        "btn_move_stage", [] { return cellOf(3) != nullptr; }, 20));
    EXPECT_FALSE(stageSelect()->isTutorialForm());

    // Normal stages: 3 from its cell, then on with "next" to the sixth clear, which opens area 2
    // and pays its reward with the clear.
    int newestBefore = game()->getNewestUnlockStage();
    int areaReward = sqlInt("SELECT reward FROM area_unlock WHERE id = 2");
    ASSERT_GT(areaReward, 0);
    ASSERT_TRUE(tapCell(3));
    clearStage(3);
    for (int next = 4; next <= 6; ++next) {
        ASSERT_TRUE(tapUntil(
            "clear btn_next", [next] { return playing(next); }, 20))
            << "next to " << next;
        clearStage(next, next == 6 ? areaReward : 0);
    }
    EXPECT_EQ(cleared(), "1 2 3 4 5 6");
    ASSERT_TRUE(waitFor([] { return visible("POP_stage_OP btn_close") != nullptr; }, 20)) << "the area-unlock popup";
    int held = game()->getHeart();
    engine::Vec2 closeAt = middleOf(visible("POP_stage_OP btn_close"));
    ASSERT_TRUE(tapUntil(
        "POP_stage_OP btn_close", [] { return visible("POP_stage_OP btn_close") == nullptr; }, 10))
        << "the popup closes";
    m_harness.tap(closeAt);  // an impatient second tap where the button was
    wait(1);
    EXPECT_EQ(game()->getHeart(), held) << "closing the popup pays nothing: the clear paid the area";
    EXPECT_EQ(hearts(), held);
    EXPECT_GT(game()->getNewestUnlockStage(), newestBefore) << "the second area's stages are open";

    // Stage 7, then stage 8 lost on its tough guy: the failed screen, a paid continue, and the
    // continued stage cleared with the girl already hit.
    ASSERT_TRUE(tapUntil(
        "clear btn_next", [] { return playing(7); }, 20));
    clearStage(7);
    EXPECT_EQ(hearts(), game()->getHeart()) << "what the game holds is in the file";
    ASSERT_TRUE(tapUntil(
        "clear btn_next", [] { return playing(8); }, 20));
    ASSERT_TRUE(play(shots("24:380,66:380,66:380,66:380,66:380")));
    ASSERT_EQ(stage()->getResult(), GameScene::Result::kFailed);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM user_stage WHERE id = 8"), 0) << "a failure stores no clear";
    int beforeContinue = hearts();
    int cost = game()->getContinueCost();
    ASSERT_GT(cost, 0);
    ASSERT_TRUE(tapUntil(
        "failed btn_heart", [] { return visible("failed btn_yes") != nullptr; }, 20))
        << "the continue question";
    ASSERT_TRUE(tapUntil(
        "failed btn_yes", [] { return playing(8); }, 10))
        << "the continue";
    EXPECT_EQ(hearts(), beforeContinue - cost) << "the continue is paid and stored at once";
    clearStage(8);
    EXPECT_EQ(cleared(), "1 2 3 4 5 6 7 8");
    EXPECT_TRUE(m_remindersAnswered) << "a clear of the first area asks about reminders";

    // Back to the stage select, over to the event page, and its first stage: a score.
    ASSERT_TRUE(waitFor([] { return onScreen("Clear"); }, 20));
    ASSERT_TRUE(tapUntil(
        "clear btn_return", [] { return cellOf(8) != nullptr; }, 20));
    ASSERT_TRUE(tapUntil(
        "stage_select btn_Change_event", [] { return game()->getIsEventStage(); }, 10))
        << "the event page";
    wait(1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM user_ranking"), 0) << "looking at the event page stores nothing";
    ASSERT_TRUE(tapUntil(
        "stage_select btn_play", [] { return playing(1, true); }, 10))
        << "the event's first stage";
    int heldBeforeEvent = hearts();
    ASSERT_TRUE(play(solution(1, true)));
    ASSERT_EQ(stage()->getResult(), GameScene::Result::kCleared);
    ASSERT_TRUE(waitFor([] { return onScreen("Clear"); }, 20));
    int score = game()->getRankingScore(1);
    EXPECT_GT(score, 0) << "the event's girls count";
    EXPECT_EQ(sqlInt("SELECT score FROM user_ranking WHERE id = 1"), score) << "the score is stored";
    EXPECT_EQ(sqlInt("SELECT progress FROM user_ranking WHERE id = 1"), 1);
    EXPECT_EQ(hearts(), heldBeforeEvent) << "an event clear pays score, not hearts";

    // The window goes to the background and comes back: everything held is in the file.
    m_host.clear();
    m_app->applicationDidEnterBackground();
    EXPECT_EQ(hearts(), game()->getHeart());
    EXPECT_GE(m_host.count(host::methods::kSendScreen), 1u);
    m_app->applicationWillEnterForeground();
    wait(1);
    ASSERT_NE(visible("clear btn_return"), nullptr) << "the clear screen is still there";

    // A second launch finds it all: no import, the stages cleared, the hearts and the score.
    int heldHearts = game()->getHeart();
    quit();
    testsupport::LogCapture log;
    launch();
    EXPECT_TRUE(log.contains("****skip download master."));
    EXPECT_EQ(game()->getHeart(), heldHearts);
    EXPECT_EQ(game()->getTutorialProgress(), kTutorialDone);
    EXPECT_EQ(game()->getRankingScore(1), score);
    ASSERT_TRUE(tapUntil("btn_start", [] { return cellOf(9) != nullptr; }));
    EXPECT_FALSE(stageSelect()->isTutorialForm());
    EXPECT_EQ(game()->getNewestUnlockStage(), 16) << "the second area stays open";
    ASSERT_TRUE(tapCell(9)) << "the first stage of the second area plays";
    EXPECT_EQ(cleared(), "1 2 3 4 5 6 7 8");
}

}  // namespace
}  // namespace sessiontest
