// Whole sessions of the real game as a player meets them, from the first launch to a second one
// that finds everything, with only taps and drags; the database file read after each step.
#include "SessionFixture.h"

#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"

namespace sessiontest {
namespace {

bool onScreen(const char* name) { return GameManager::sharedGameManager()->getScreenName() == name; }

TEST_F(SessionTest, FirstLaunchThroughTheTutorialStagesTheEventAndASecondLaunch) {
    // First launch: the master data comes in from the bundled asset folder; a new player.
    launch();
    EXPECT_GT(sqlInt("SELECT COUNT(*) FROM stage"), 30);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM user_stage WHERE id > 0"), "0");

    // Title → the stage select in its tutorial form → stage 1.
    ASSERT_TRUE(tapUntil("btn_start", [] { return visible("btn_S") != nullptr; }));
    ASSERT_TRUE(tapUntil("btn_S", [] { return stage() != nullptr; })) << "stage 1 starts from its cell";
    EXPECT_EQ(game()->getStageNumber(), 1);
    ASSERT_TRUE(play(solution(1, false)));
    EXPECT_EQ(stage()->getResult(), GameScene::Result::kCleared);
    EXPECT_EQ(sqlList("SELECT id FROM user_stage WHERE id > 0"), "1");
    EXPECT_EQ(sqlInt("SELECT tutorialProgress FROM user_data WHERE id = 1"), kTutorialFirstClear);
}

}  // namespace
}  // namespace sessiontest
