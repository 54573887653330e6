// Shared fixture of the stage tests: a data folder with the bundled master data imported and
// cached, the physics bodies loaded, a player past the tutorial, and a stage built from a map
// written in the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
#include "engine/render/SpriteFrameCache.h"
#include "gameplay/GameScene.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/PlayerObject.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "support/Harness.h"

namespace stagetest {

inline const std::string& dataFolder() {
    static std::string path = [] {
        char pattern[] = "/tmp/pelto-stage-test-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// A map of the stage size (30 × 48 cells of 32) with a floor, side walls and the given objects.
/// Object y values are Tiled's (down from the top of the map, 1536 high).
inline std::string stageMap(const std::string& polygons, const std::string& objects) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.9" orientation="orthogonal" width="30" height="48" tilewidth="32" tileheight="32">
 <objectgroup id="1" name="aPolygonLayer">)" +
           polygons + R"(
 </objectgroup>
 <objectgroup id="2" name="aObjectLayer">)" +
           objects + R"(
 </objectgroup>
</map>)";
}

inline std::string object(int id, const std::string& type, float x, float y, const std::string& properties = "") {
    std::string text = "\n  <object id=\"" + std::to_string(id) + "\" type=\"" + type + "\" x=\"" + std::to_string(x) +
                       "\" y=\"" + std::to_string(y) + "\" width=\"32\" height=\"32\">";
    if (!properties.empty()) text += "<properties>" + properties + "</properties>";
    return text + "</object>";
}

inline std::string property(const std::string& name, const std::string& type, const std::string& value) {
    return "<property name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

/// A rectangle wall, corners in Tiled's coordinates, with optional properties.
inline std::string wall(int id, float x, float y, float w, float h, const std::string& properties = "") {
    std::string text = "\n  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                       std::to_string(y) + "\">";
    if (!properties.empty()) text += "<properties>" + properties + "</properties>";
    char points[160];
    std::snprintf(points, sizeof points, "<polygon points=\"0,0 %g,0 %g,%g 0,%g\"/>", w, w, h, h);
    return text + points + "</object>";
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(std::string(PELTO_SOURCE_DIR) + "/");
        files.setWritablePath(dataFolder());
        std::filesystem::remove(dataFolder() + "pelto.db");
        GameSettings& settings = GameSettings::getInstance();
        settings.loadFile(std::string(PELTO_SOURCE_DIR) + "/res/settings.conf");
        engine::Log::setQuiet(true);
        AppDelegate::initSqlite();
        GameManager* game = GameManager::sharedGameManager();
        game->resetForTests();
        importBundledMaster();
        PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
        game->resetTutorialProgress(kTutorialDone);
        game->setStageNumber(3);
    }
    void TearDown() override {
        // The frame cache lives for the process: empty it so nothing of a test outlives it.
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        GameScene::setStageOverride("");
        GameScene::setOnResult(nullptr);
        GameManager::sharedGameManager()->resetForTests();
        engine::Log::setQuiet(false);
    }

    static void importBundledMaster() {
        std::string body = readFile(std::string(PELTO_SOURCE_DIR) + "/res/assets/prd/resource/game-master.json.encrypted");
        const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
        for (char& c : body) c = static_cast<char>(c ^ key);
        ParseCenter parser(ParseCenter::kMaster);
        ASSERT_TRUE(parser.dataParse(body));
        ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed), 0);
        // The cache's clock check asks a server: give it a client that goes away with the test.
        engine::HttpClient client;
        ApiCenter::getInstance()->setHttpClient(&client);
        LoadingScene::initData();
        ApiCenter::getInstance()->setHttpClient(nullptr);
    }

    /// Builds and runs the stage of `tmx`; the game scene, or null.
    GameScene* start(const std::string& tmx) {
        GameScene::setStageOverride(tmx);
        m_scene = GameScene::createScene();
        if (!m_scene) return nullptr;
        m_harness.runScene(m_scene);
        m_harness.advanceFrames(1);
        return StageDriver::findGameScene(m_scene);
    }

    /// Fires shots as real drags and runs until the stage ends or `frames` pass.
    void play(const std::vector<Shot>& shots, int frames) {
        m_scene->addChild(StageDriver::create(shots));
        GameScene* game = StageDriver::findGameScene(m_scene);
        for (int i = 0; i < frames && game && !game->isEnded(); ++i) m_harness.advanceFrames(1);
    }

    testsupport::Harness m_harness;
    testsupport::LogCapture m_log;
    engine::Scene* m_scene = nullptr;
};

}  // namespace stagetest
