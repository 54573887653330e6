// The player who comes back: a session that plays on from wherever the data folder was left,
// by taps and drags, through the tutorial and its gacha, the normal stages to the second area, and a few
// event stages. tests/program/session_kills.sh runs it on one folder again and again and kills
// it (SIGKILL) anywhere; each line "stored: …" it prints has been read back from the file by a
// connection of its own, so the script can tell that nothing committed was lost. Disabled in the
// ordinary run: PELTO_SESSION_DATA names the folder it keeps.
#include <cstdlib>

#include "SessionFixture.h"

namespace sessiontest {
namespace {

constexpr int kLastNormalStage = 10;
constexpr int kEventClears = 3;

class ReturningPlayer : public SessionTest {
protected:
    std::string dataFolder() const override {
        const char* kept = std::getenv("PELTO_SESSION_DATA");
        return kept && *kept ? kept : SessionTest::dataFolder();
    }
    static void say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    /// Clears `stageNumber` from the stage in progress, answers what the clear asks, and says
    /// what reached the file.
    void clearAndSettle(int stageNumber, bool event) {
        ASSERT_TRUE(play(solution(stageNumber, event))) << "stage " << stageNumber;
        ASSERT_EQ(stage()->getResult(), GameScene::Result::kCleared);
        if (!event && sqlInt("SELECT COUNT(*) FROM user_stage WHERE id = " + std::to_string(stageNumber)) == 1)
            say("stored: stage " + std::to_string(stageNumber));
        ASSERT_TRUE(waitFor([] { return onScreen("Clear") || visible("clear btn_ok"); }, 20));
        if (visible("clear btn_ok")) {
            ASSERT_TRUE(tapUntil(
                "clear btn_ok", [] { return onScreen("Clear"); }, 10));
        }
        ASSERT_TRUE(waitFor([] { return onScreen("Clear"); }, 20));
        if (event) say("stored: score " + sql("SELECT score FROM user_ranking WHERE id = 1"));
        if (visible("POP_stage_OP btn_close")) {
            int held = game()->getHeart();
            ASSERT_TRUE(tapUntil(
                "POP_stage_OP btn_close", [held] { return game()->getHeart() > held; }, 10));
        }
    }
    void backToSelect() {
        ASSERT_TRUE(tapUntil(
            "clear btn_return", [] { return cellOf(1) != nullptr; }, 20));
    }
    static int firstUncleared() {
        for (int s = 3; s <= kLastNormalStage; ++s)
            if (game()->getUserStage(s).id <= 0) return s;
        return 0;
    }
};

TEST_F(ReturningPlayer, DISABLED_PlaysOnFromWhereTheDataFolderLeftOff) {
    launch();
    ASSERT_TRUE(tapUntil("btn_start", [] { return cellOf(1) != nullptr; }));
    if (stageSelect()->isTutorialForm()) {
        ASSERT_TRUE(tapCell(1));
        clearAndSettle(1, false);
        ASSERT_TRUE(tapUntil(
            "btn_next", [] { return playing(2); }, 20));
        clearAndSettle(2, false);
        long long owned = sqlInt("SELECT COALESCE(SUM(count), 0) FROM user_character");
        ASSERT_TRUE(tapUntil(
            "btn_gacha", [] { return onScreen("Gacha"); }, 20))
            << "the tutorial gacha";
        wait(1.5);
        m_harness.drag({480, 800}, {480, 300}, 20);  // the lever, pulled down
        ASSERT_TRUE(waitFor([] { return onScreen("GachaResult"); }, 40));
        if (sqlInt("SELECT COALESCE(SUM(count), 0) FROM user_character") == owned + 1) say("stored: draw");
        ASSERT_TRUE(tapUntil(
            "btn_move_stage", [] { return cellOf(3) != nullptr; }, 20));
    }
    ASSERT_FALSE(stageSelect()->isTutorialForm());
    while (int next = firstUncleared()) {
        ASSERT_TRUE(tapCell(next));
        clearAndSettle(next, false);
        backToSelect();
    }
    while (game()->getUserRanking(1).progress < kEventClears) {
        int next = game()->getUserRanking(1).progress + 1;
        ASSERT_TRUE(tapUntil(
            "stage_select btn_Change_event", [] { return game()->getIsEventStage(); }, 10));
        ASSERT_TRUE(tapUntil(
            "stage_select btn_play", [next] { return playing(next, true); }, 10));
        clearAndSettle(next, true);
        backToSelect();
    }
    quit();
    say("session: done");
}

}  // namespace
}  // namespace sessiontest
