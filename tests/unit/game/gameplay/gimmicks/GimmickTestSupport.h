// A running physics scene with a stage layer, the shipped body definitions, recorded sounds and
// the puffer-fish parameters of the shipped master data; helpers to build stage dictionaries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/plist/Value.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "support/Harness.h"
#include "support/StageDict.h"

namespace gimmicktest {

using testsupport::Props;
using testsupport::stageDict;
using testsupport::text;

class GimmickWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Area colour look-ups open the database: keep it out of the real data folder.
        m_oldData = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(m_data.path());
        GameManager::sharedGameManager()->resetForTests();
        GameManager::sharedGameManager()->editMaster().parameters["fuguNormal"] = 2;
        GameManager::sharedGameManager()->editMaster().parameters["fuguBig"] = 4;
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
        engine::AudioEngine::end();
        GameManager::sharedGameManager()->resetForTests();
        engine::FileUtils::getInstance().setWritablePath(m_oldData);
    }

    template <class T>
    T* add(T* object) {
        stage->addChild(object, 2);
        return object;
    }

    /// How many times the effect was started.
    size_t played(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : audio->requests(engine::SilentAudioBackend::Kind::PlayEffect))
            if (r.path.find("/" + name + ".") != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir m_data;
    std::string m_oldData;
    testsupport::Harness harness;
    engine::SilentAudioBackend* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* stage = nullptr;
};

}  // namespace gimmicktest
