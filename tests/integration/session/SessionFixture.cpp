/*
 * Turns solution texts into finger input on the running game and reads the outcome from its
 * database file. A text becomes shots, which play() hands to shoot() one by one, each made as a
 * drag. Waiting advances game frames through waitFor(), and an input helper that runs out of time
 * returns false for the test to judge.
 */
#include "SessionFixture.h"

#include <cmath>

#include "designer/StageRunner.h"
#include "designer/StoredValues.h"
#include "engine/core/Node.h"

namespace sessiontest {

// Taps before it checks, so a visible node gets a tap even if `done` already holds. Each round
// looks the node up again; 2.5 seconds makes three rounds.
bool SessionTest::tapUntil(const std::string& path, const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 1) {
        if (engine::Node* node = visible(path)) m_harness.tap(middleOf(node));
        if (waitFor(done, 1)) return true;
    }
    return false;
}

bool SessionTest::tapCell(int stageNumber) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        engine::Node* cell = cellOf(stageNumber);
        if (!cell) return false;
        m_harness.tap(middleOf(cell));
        if (waitFor([&] { return playing(stageNumber); }, 1)) return true;
    }
    return false;
}

bool SessionTest::shoot(const Shot& shot) {
    auto ready = [] {
        GameScene* scene = stage();
        PlayerObject* player = scene ? scene->getPlayer() : nullptr;
        return player && !scene->isEnded() && !scene->isPaused() && player->getIsEnableShot() &&
               player->getArrowCount() > 0;
    };
    if (!waitFor(ready, 15)) return false;
    float radians = shot.angle * static_cast<float>(M_PI) / 180.0f;
    engine::Vec2 from(StageDriver::kDragStartX, StageDriver::kDragStartY);
    // At angle 90 and pull 300 the finger ends 300 lower in y, at the same x.
    engine::Vec2 to(from.x - shot.pull * std::cos(radians), from.y - shot.pull * std::sin(radians));
    m_harness.drag(from, to, StageDriver::kDragFrames);
    return true;
}

bool SessionTest::play(const std::vector<Shot>& plan, double seconds) {
    for (const Shot& shot : plan) {
        // Once the stage has ended the bow is never ready, so a leftover shot would wait 15
        // seconds and fail the plan.
        if (stage() && stage()->isEnded()) break;
        if (!shoot(shot)) return false;
    }
    return waitFor([] { return stage() && stage()->isEnded(); }, seconds);
}

std::vector<Shot> SessionTest::solution(int stageNumber, bool event) {
    return shots(
        engine::FileUtils::getInstance().getStringFromFile(StageRunner::storedSolutionPath(stageNumber, event, "")));
}

std::vector<Shot> SessionTest::shots(const std::string& text) {
    std::vector<Shot> parsed;
    std::string error;
    // A parse error fails the test without stopping it.
    EXPECT_TRUE(ShotPlan::parse(text, parsed, error)) << error;
    return parsed;
}

std::string SessionTest::sql(const std::string& query) const {
    std::string list = sqlList(query);
    // "3 5 8" gives "3"; without a space find() returns npos and substr() keeps the whole text.
    return list.substr(0, list.find(' '));
}

std::string SessionTest::sqlList(const std::string& query) const {
    // Read as a clear's save in flight leaves the file, as the session's own checks read it.
    GameManager::sharedGameManager()->finishPendingSave();
    StoredValues file(dbPath());
    std::vector<std::string> values;
    std::string error, out;
    if (!file.column(query, values, error)) ADD_FAILURE() << error;
    for (const std::string& value : values) out += (out.empty() ? "" : " ") + value;
    return out;
}

}  // namespace sessiontest
