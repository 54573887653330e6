// Builds a whole stage from arbitrary bytes, the way the game does: the map read, every wall and
// object made with its body, the scene run with two shots fired into it. Nothing a map says may
// end the process (Chipmunk's assertions included) or leave the scene half built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/ApiCenter.h"
#include "data/DataCenter.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "designer/StageDriver.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "gameplay/GameScene.h"
#include "gameplay/PhysicsShapeCache.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "FuzzDatabase.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 90;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The bundled master data in a database of its own, as a fresh install has it.
void importBundledMaster(const std::string& root) {
    std::string body = readFile(root + "res/assets/prd/resource/game-master.json.encrypted");
    const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
    for (char& c : body)
        c = static_cast<char>(c ^ key);
    ParseCenter parser(ParseCenter::kMaster);
    if (!parser.dataParse(body) || DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed) != 0) {
        std::fprintf(stderr, "fuzz_stage_building: the bundled master data did not import\n");
        std::abort();
    }
    engine::HttpClient client;
    ApiCenter::getInstance()->setHttpClient(&client);
    LoadingScene::initData();
    ApiCenter::getInstance()->setHttpClient(nullptr);
}

void resetDirector() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setAnimationInterval(kFrame);
    director->setDesignResolutionSize(960, 1704, engine::ResolutionPolicy::ShowAll);
    director->setFrameSize(960, 1704);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string root = std::string(PELTO_SOURCE_DIR) + "/";
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(root);
    files.setWritablePath(fuzzsupport::temporaryFolder("pelto-fuzz-stage"));
    GameSettings::getInstance().loadFile(root + "res/settings.conf");
    engine::Log::setQuiet(true);
    AppDelegate::initSqlite();
    importBundledMaster(root);
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(kTutorialDone);
    game->setStageNumber(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameScene::setStageOverride(std::string(reinterpret_cast<const char*>(data), size));
    resetDirector();
    engine::Scene* scene = GameScene::createScene();
    if (scene) {
        scene->addChild(StageDriver::create({{90, 380}, {30, 300}}));
        engine::Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < kFrames; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    resetDirector();
    GameScene::setStageOverride("");
    return 0;
}
