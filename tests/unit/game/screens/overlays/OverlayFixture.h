// Shared fixture of the overlay tests: a data folder with its own encrypted database and every
// table, a fresh game state and Director with a running scene to put a screen in, silent audio,
// and the log lines of the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "lifecycle/AppDelegate.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "support/Harness.h"
#include "unit/game/data/DataTestSupport.h"

namespace overlaytest {

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(datatest::dataFolder());
        std::filesystem::remove(datatest::dataFolder() + "pelto.db");
        GameSettings::getInstance().set("db_passphrase", datatest::kPassphrase);
        engine::Log::setQuiet(true);
        engine::AudioEngine::useSilentBackend();
        SoundManager::getInstance()->reset();
        AppDelegate::initSqlite();
        game()->resetForTests();
        m_harness.runScene(m_scene);
    }
    void TearDown() override {
        // The frame cache lives for the process: nothing of a test outlives it.
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        game()->resetForTests();
        engine::AudioEngine::end();
        engine::Log::setQuiet(false);
    }

    static GameManager* game() { return GameManager::sharedGameManager(); }
    static sqliteDAO* table(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind); }

    /// The text of a label under `root` found by name anywhere below it; "" when there is none.
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(root ? root->getChildByName("//" + name) : nullptr);
        return text ? text->getString() : "";
    }
    static bool visibleAt(engine::Node* root, const std::string& name) {
        engine::Node* node = root ? root->getChildByName("//" + name) : nullptr;
        return node && node->isVisible();
    }
    /// The hearts the database holds for the player.
    static int savedHearts() { return std::atoi(table(sqliteDAO::kUserData)->getOneDataById(1, "heart").c_str()); }

    testsupport::Harness m_harness;
    testsupport::LogCapture m_log;
    engine::Scene* m_scene = engine::Scene::create();
};

}  // namespace overlaytest
