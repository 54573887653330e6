// Shared fixture of the stage tests: the game fixture with the bundled master data imported and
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
#include "support/GameFixture.h"

namespace stagetest {

inline const std::string& dataFolder() { return testsupport::GameFixture::dataFolder(); }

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

class StageTest : public testsupport::GameFixture {
protected:
    // The stage tests that listen to sounds put in their own silent backend.
    StageTest() { m_silentAudio = false; }

    void SetUp() override {
        GameFixture::SetUp();
        importBundledMaster();
        PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
        game()->resetTutorialProgress(kTutorialDone);
        game()->setStageNumber(3);
    }
    void TearDown() override {
        GameScene::setStageOverride("");
        GameScene::setOnResult(nullptr);
        GameFixture::TearDown();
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

    engine::Scene* m_scene = nullptr;
};

}  // namespace stagetest
