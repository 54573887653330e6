// Shared by the stage benchmarks: a temporary data folder holding the bundled master data, the
// physics bodies, the design size; and a stage scene built from a TMX text.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/ApiCenter.h"
#include "data/DataCenter.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "designer/ShotPlan.h"
#include "designer/StageDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "gameplay/Arrow.h"
#include "gameplay/GameScene.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/PlayerObject.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"

namespace stagebench {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The steps depend on their order: folders and settings first, then the database, then the master
// data parsed and registered into it. The static flag makes later calls return at once, so every
// benchmark may call this.
inline void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/pelto-bench-stage-XXXXXX";
    std::string folder = std::string(mkdtemp(pattern)) + "/";
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(PELTO_SOURCE_DIR) + "/");
    files.setWritablePath(folder);
    GameSettings::getInstance().loadFile(std::string(PELTO_SOURCE_DIR) + "/res/settings.conf");
    engine::Log::setQuiet(true);
    engine::AudioEngine::preferDummyDriver();  // as headless runs: no device probing
    AppDelegate::initSqlite();
    std::string body = readFile(std::string(PELTO_SOURCE_DIR) + "/res/assets/prd/resource/game-master.json.encrypted");
    // XOR with the key's low byte undoes itself: the same loop run twice would give the scrambled
    // bytes back. The key is read after settings.conf has been loaded.
    for (char& c : body) c = static_cast<char>(c ^ static_cast<char>(GameSettings::getInstance().scrambleKey));
    ParseCenter parser(ParseCenter::kMaster);
    parser.dataParse(body);
    DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed);
    engine::HttpClient client;
    ApiCenter::getInstance()->setHttpClient(&client);
    LoadingScene::initData();
    // The client lives on this function's stack, so the shared ApiCenter must let go of its
    // pointer before setUp() returns.
    ApiCenter::getInstance()->setHttpClient(nullptr);
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    engine::Director::getInstance()->setDesignResolutionSize(960, 1704, engine::ResolutionPolicy::ShowAll);
    engine::Director::getInstance()->setFrameSize(960, 1704);
}

/// Normal stage `number` (its area's background and colours) playing the map `tmx`, with
/// `shots` fired as real drags. The running scene afterwards.
inline engine::Scene* runStage(int number, const std::string& tmx, const std::string& shots) {
    // Clears the director of the previous run. The tutorial progress, stage number and map
    // override are all set before createScene(), so the scene is built with them in place.
    engine::Director::getInstance()->reset();
    GameManager::sharedGameManager()->resetTutorialProgress(kTutorialDone);
    GameManager::sharedGameManager()->setStageNumber(number);
    GameScene::setStageOverride(tmx);
    engine::Scene* scene = GameScene::createScene();
    std::vector<Shot> plan;
    std::string error;
    // Empty `shots` leaves the plan empty, and the driver is added all the same. No frame is
    // stepped here: the caller advances the stage with mainLoop().
    if (!shots.empty()) ShotPlan::parse(shots, plan, error);
    scene->addChild(StageDriver::create(plan));
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

// One arrow that has not hit is enough for true. False also covers a missing game scene or player,
// so it does not prove that a shot has landed.
inline bool arrowFlying(engine::Scene* scene) {
    GameScene* game = StageDriver::findGameScene(scene);
    if (!game || !game->getPlayer()) return false;
    for (const auto& [id, arrow] : game->getPlayer()->getArrows())
        if (!arrow->getIsHit()) return true;
    return false;
}

/// Nearest-rank quantile of `samples` (sorted in place).
inline double quantile(std::vector<double>& samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Adding just under 1 before the cut rounds up, while a whole product stays as it is: 5
    // samples at 0.5 give 2.5, rank 3, index 2; 4 samples give 2.0, rank 2, index 1. The check
    // below keeps q = 0 from reading index -1; q must not exceed 1.
    size_t rank = static_cast<size_t>(q * static_cast<double>(samples.size()) + 0.999999);
    return samples[rank == 0 ? 0 : rank - 1];
}

}  // namespace stagebench
