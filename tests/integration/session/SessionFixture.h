// A whole session of the real game, headless: the real AppDelegate launched on a fresh data
// folder with the bundled asset folder, a recording host, and only a finger to play with (taps
// on what is visible, drags on the stage and on the gacha lever). The database is read after
// each step through a connection of its own, so what counts is what reached the file.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/SqliteConnection.h"
#include "designer/ScreenQuery.h"
#include "designer/ShotPlan.h"
#include "designer/StageDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "gameplay/GameScene.h"
#include "gameplay/PlayerObject.h"
#include "lifecycle/AppDelegate.h"
#include "screens/StageSelectScene.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "support/Harness.h"
#include "RecordingHost.h"

namespace sessiontest {

// What is on the screen, found as the session player finds it (visible, cellOf, playing, …).
using namespace ScreenQuery;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(std::string(PELTO_SOURCE_DIR) + "/");
        files.setWritablePath(dataFolder() + "/");
        engine::UserDefault::getInstance().reload();
        GameSettings::getInstance().loadFile(std::string(PELTO_SOURCE_DIR) + "/res/settings.conf");
        engine::Log::setQuiet(getenv("SESSION_LOG") == nullptr);
        engine::AudioEngine::useSilentBackend();
        SoundManager::getInstance()->reset();
        game()->resetForTests();
    }
    void TearDown() override {
        quit();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::AudioEngine::end();
        engine::Log::setQuiet(false);
    }

    static GameManager* game() { return GameManager::sharedGameManager(); }
    /// The data folder of the session: a fresh one, unless a test keeps one across runs.
    virtual std::string dataFolder() const { return m_data.path(); }
    std::string dbPath() const { return dataFolder() + "/pelto.db"; }

    /// A launch as the program makes it: the delegate, then frames until the title shows.
    void launch() {
        m_app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        ASSERT_TRUE(waitFor([] { return visible("btn_start") != nullptr; }, 20)) << "the title shows its start button";
    }
    /// The program ends: the background step, then every connection closed and the game's memory gone.
    void quit() {
        if (!m_app) return;
        m_app->applicationDidEnterBackground();
        m_app.reset();
        engine::Director::getInstance()->reset();
        SqliteConnection::closeAll();
        game()->resetForTests();
    }

    /// Frames until `done`, at most `seconds` of game time (the loading also waits on threads).
    bool waitFor(const std::function<bool()>& done, double seconds) {
        int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            m_harness.advanceFrames(1);
            if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void wait(double seconds) { m_harness.advanceSeconds(seconds); }

    /// A finger on the node of `path`, again each second (as a player taps a button that is still
    /// coming in) until `done`; false when it never was.
    bool tapUntil(const std::string& path, const std::function<bool()>& done, double seconds = 10);
    /// One shot as the player makes it: wait until the bow is ready, press in the middle of the
    /// screen and drag away from the direction of the shot.
    bool shoot(const Shot& shot);
    /// Every shot of a plan; then until the stage has ended (true) or the time is out.
    bool play(const std::vector<Shot>& shots, double seconds = 40);
    /// The stage select's cell of a stage, tapped until that stage plays.
    bool tapCell(int stageNumber);
    static std::vector<Shot> solution(int stage, bool event);
    static std::vector<Shot> shots(const std::string& text);

    /// One value (the first column of the first row) read back from the file through a
    /// connection of its own; "" when no row.
    std::string sql(const std::string& query) const;
    long long sqlInt(const std::string& query) const { return std::atoll(sql(query).c_str()); }
    /// Every first column, joined by spaces.
    std::string sqlList(const std::string& query) const;

    testsupport::TempDir m_data;
    testsupport::Harness m_harness;
    host::RecordingHost m_host;
    std::unique_ptr<AppDelegate> m_app;
};

}  // namespace sessiontest
