// A running physics scene with a stage layer for the stage-object tests: the shipped body
// definitions, silent recorded audio, a fresh game state, and a database whose stage 1 sits in an
// area of the colour a test asks for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "data/tables/TableCatalogue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"
#include "engine/render/SpriteFrameCache.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "support/Harness.h"
#include "support/StageDict.h"

namespace objectstest {

using testsupport::Props;
using testsupport::stageDict;
using testsupport::text;

/// The table singletons keep the folder they first saw, so the whole program shares one.
inline const std::string& dataFolder() {
    static testsupport::TempDir folder;
    return folder.path();
}

class ObjectWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::FileUtils::getInstance().setWritablePath(dataFolder() + "/");
        GameSettings::getInstance().set("db_passphrase", "Obj-key1");
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
        GameManager::sharedGameManager()->resetForTests();
        GameManager::sharedGameManager()->setStageNumber(1);
        setAreaColor(1);
        audio = engine::AudioEngine::useSilentBackend();
        SoundManager::getInstance()->reset();
        ASSERT_TRUE(PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist"));
        scene = engine::Scene::createWithPhysics();
        harness.runScene(scene);
        scene->getPhysicsWorld()->setGravity({0, -250});
        stage = engine::Node::create();
        scene->addChild(stage);
    }
    void TearDown() override {
        // The frame cache outlives the tests and never frees its frames: empty it, so the
        // sanitizer sees no leak.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::AudioEngine::end();
        GameManager::sharedGameManager()->resetForTests();
        engine::Log::setQuiet(false);
    }

    /// Stage 1 lies in area 1, whose gimmick colour number becomes `color`.
    static void setAreaColor(int color) {
        sqliteDAO::getInstance(sqliteDAO::kStage)->replaceBySentence("id, heart, cleardHeart, areaId", "1, 1, 1, 1");
        sqliteDAO::getInstance(sqliteDAO::kArea)
            ->replaceBySentence("id, bgKey, areaColorId, red, green, blue", "1, '01', " + std::to_string(color) + ", 1, 2, 3");
    }

    template <class T>
    T* add(T* object, int z = 2) {
        stage->addChild(object, z);
        return object;
    }

    /// How many times the effect was started.
    size_t played(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : audio->requests(engine::SilentAudioBackend::Kind::PlayEffect))
            if (r.path.find("/" + name + ".") != std::string::npos) ++n;
        return n;
    }

    testsupport::Harness harness;
    engine::SilentAudioBackend* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* stage = nullptr;
};

}  // namespace objectstest
