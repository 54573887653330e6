// Shared fixture of the game-state tests: the game fixture (its own encrypted database with every
// table created, a fresh game state and Director, the log lines of the test) and a loopback asset
// server that serves the bundled master documents (or whatever a test puts in their place).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "data/ApiCenter.h"
#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/SqliteConnection.h"
#include "data/sqliteDAO.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "support/GameFixture.h"
#include "unit/game/data/DataTestSupport.h"
#include "unit/game/data/HttpTestSupport.h"

namespace statetest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// Fills user_stage with rows over many pages (the last pages of the file at `dbPath`), then
/// spoils the page before the last, as a failing disk would: the file opens, its header and schema
/// read well, and a read of the table gets its first rows, then fails on that page.
inline void fillUserStagesAndDamageALatePage(const std::string& dbPath) {
    sqliteDAO bulk;
    bulk.dbPath = dbPath;
    bulk.tableName = "user_stage";
    bulk.columnNames = {"id"};
    bulk.columnTypes = {"INTEGER PRIMARY KEY NOT NULL"};
    sqliteDAO::TextTable rows;
    for (int id = 1; id <= 6000; ++id) rows.push_back({std::to_string(id)});
    ASSERT_EQ(bulk.insertParseData(rows), 0);
    SqliteConnection::closeAll();  // no kept handle may serve the old pages from memory
    const std::streamoff kPage = 4096;
    auto pages = static_cast<std::streamoff>(std::filesystem::file_size(dbPath)) / kPage;
    ASSERT_GT(pages, 8);
    std::fstream file(dbPath, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((pages - 2) * kPage + 300);
    file.write(std::string(64, '\x5a').data(), 64);
}

inline std::string bundled(const std::string& env, const std::string& file) {
    return readFile(std::string(PELTO_SOURCE_DIR) + "/res/assets/" + env + "/resource/" + file);
}

/// The bytes of a master document as the server sends them.
inline std::string scrambled(std::string text) {
    const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
    for (char& c : text) c = static_cast<char>(c ^ key);
    return text;
}

inline std::string versionDocument(int version) {
    return "{\"gameMaster\":{\"version_master\":[{\"num\":2,\"key_0\":\"id\",\"key_1\":\"versionNumber\"},"
           "{\"num\":2,\"key_0\":\"INTEGER PRIMARY KEY NOT NULL\",\"key_1\":\"INTEGER NOT NULL\"},"
           "{\"key_0\":1,\"key_1\":" + std::to_string(version) + "}]}}";
}

class StateTest : public testsupport::GameFixture {
protected:
    // The state tests hear the loading screen's music through the real mixer.
    StateTest() { m_silentAudio = false; }

    void SetUp() override {
        GameFixture::SetUp();
        ApiCenter::getInstance()->setHttpClient(&m_client);
        serveBundled("prd");
        m_server.on("/api/server-time.json", [] {
            return datatest::LoopbackServer::Answer{200, "{\"serverTime\": " + std::to_string(time(nullptr)) + "}"};
        });
    }
    void TearDown() override {
        ApiCenter::getInstance()->setHttpClient(nullptr);
        GameFixture::TearDown();
    }
    // The masters come from the loopback server below, under the data tests' key.
    void configure(GameSettings& settings) override {
        settings.set("db_passphrase", datatest::kPassphrase);
        settings.set("scramble_key", "0x5A");
        settings.set("score_mask", "0x5EED1234");
        settings.set("asset_env", "prd");
        settings.set("asset_url", m_server.url("/"));
    }

    void serve(const std::string& env, const std::string& version, const std::string& master) {
        m_server.on("/" + env + "/resource/version-master.json", [version] { return datatest::LoopbackServer::Answer{200, version}; });
        m_server.on("/" + env + "/resource/game-master.json.encrypted", [master] { return datatest::LoopbackServer::Answer{200, master}; });
    }
    void serveBundled(const std::string& env) {
        serve(env, bundled(env, "version-master.json"), bundled(env, "game-master.json.encrypted"));
    }
    void failMaster(const std::string& env) {
        m_server.on("/" + env + "/resource/game-master.json.encrypted", [] { return datatest::LoopbackServer::Answer{500, ""}; });
    }

    /// Runs the loading scene until the title replaces it; false when it never does.
    bool loadToTitle() {
        m_harness.runScene(LoadingScene::createScene());
        for (int i = 0; i < 2000 && !m_log.contains("title shown"); ++i) {
            m_harness.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_harness.advanceFrames(2);
        return m_log.contains("title shown");
    }

    datatest::LoopbackServer m_server;
    engine::HttpClient m_client;
};

}  // namespace statetest
