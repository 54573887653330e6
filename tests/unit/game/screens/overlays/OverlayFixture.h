// Shared fixture of the overlay tests: the game fixture (its own encrypted database and every
// table, a fresh game state and Director, silent audio, the log lines of the test) with a running
// scene to put a screen in.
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
#include "support/GameFixture.h"
#include "unit/game/data/DataTestSupport.h"

namespace overlaytest {

class OverlayTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_harness.runScene(m_scene);
    }
    // The overlays run on the built-in settings with the data tests' key, not the game's file.
    void configure(GameSettings& settings) override { settings.set("db_passphrase", datatest::kPassphrase); }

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

    engine::Scene* m_scene = engine::Scene::create();
};

}  // namespace overlaytest
