// Every shipped stage is clearable: its stored solution, fired as real drags into the real
// simulation, clears it within the stage's arrows.
#include "StageFixture.h"

#include <algorithm>
#include <filesystem>

#include "designer/ShotPlan.h"
#include "designer/StageRunner.h"

namespace stagetest {
namespace {

// Gathers the .tmx maps of both stage kinds from the source tree, pairs each with its solution
// path, and replays them in one test. For each stage the solution text is parsed into shots, the
// game state is prepared, the scene is started from the map's text, and the shots are played. The
// state must be prepared before the scene starts. A solution that does not parse ends the whole
// run, while a stage left uncleared is reported and the loop goes on.
struct StoredStage {
    std::string kind;  // "normal" or "event"
    int id;
    std::string tmx;
    std::string solution;
};

std::vector<StoredStage> storedStages() {
    std::vector<StoredStage> stages;
    for (std::string kind : {"normal", "event"}) {
        std::filesystem::path dir = std::filesystem::path(PELTO_SOURCE_DIR) / "assets/stages" / kind;
        std::error_code ec;
        // With the error code passed in, a folder that cannot be opened yields no entries instead
        // of throwing, so missing assets lead to the skip in the test.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".tmx") continue;
            StoredStage s{kind, std::atoi(entry.path().stem().c_str()), entry.path().string(),
                          ShotPlan::solutionPathFor(entry.path().string())};
            stages.push_back(s);
        }
    }
    std::sort(stages.begin(), stages.end(), [](const StoredStage& a, const StoredStage& b) {
        // "normal" sorts after "event" as text, so the reversed comparison puts normal stages
        // first. Ids compare as numbers: 2 comes before 10.
        return a.kind != b.kind ? a.kind > b.kind : a.id < b.id;
    });
    return stages;
}

class Replay : public StageTest {};

TEST_F(Replay, EveryStoredSolutionClearsItsStage) {
    auto stages = storedStages();
    if (stages.empty()) GTEST_SKIP() << "no stages under assets/stages";
    int cleared = 0;
    for (const StoredStage& stage : stages) {
        SCOPED_TRACE(stage.kind + " stage " + std::to_string(stage.id));
        std::vector<Shot> shots;
        std::string error;
        ASSERT_TRUE(ShotPlan::parse(readFile(stage.solution), shots, error)) << stage.solution << ": " << error;
        GameManager* game = GameManager::sharedGameManager();
        bool event = stage.kind == "event";
        StageRunner::prepareGameState(stage.id, event);
        // The tutorial stages are played as a new player meets them.
        if (!event && stage.id <= 2) game->resetTutorialProgress(stage.id == 1 ? kTutorialNone : kTutorialFirstClear);
        GameScene* scene = start(readFile(stage.tmx));
        ASSERT_TRUE(scene);
        // The allowance grows with the solution: three shots give 420 * 3 + 600 = 1860.
        play(shots, 420 * static_cast<int>(shots.size()) + 600);
        EXPECT_EQ(scene->getResult(), GameScene::Result::kCleared) << ShotPlan::format(shots);
        if (scene->getResult() == GameScene::Result::kCleared) ++cleared;
    }
    std::printf("replayed %d stages, %d cleared\n", static_cast<int>(stages.size()), cleared);
}

}  // namespace
}  // namespace stagetest
