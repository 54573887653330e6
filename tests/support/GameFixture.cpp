/*
 * Brings the game's process-wide singletons to a known state before a test and back again after
 * it. SetUp goes from file paths to settings to the database and ends with the game state, since
 * each later step works with what the earlier ones put in place. A test that needs real game data
 * then calls importBundledMaster, which sends the bundled file through the parser into the tables
 * and from there into the cache.
 */
#include "support/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/ApiCenter.h"
#include "data/DataCenter.h"
#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"

namespace testsupport {

namespace {

std::string checkout() {
    return std::string(PELTO_SOURCE_DIR) + "/";
}

// XOR with the same byte undoes itself, so one pass restores the text. Only the low byte of
// scrambleKey counts, because of the cast to char. A file that cannot be opened gives an empty
// string here, not an error.
std::string bundledMasterText() {
    std::ifstream in(checkout() + "res/assets/prd/resource/game-master.json.encrypted", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string body = buffer.str();
    const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
    for (char& c : body)
        c = static_cast<char>(c ^ key);
    return body;
}

}  // namespace

void GameFixture::SetUp() {
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(checkout());
    files.setWritablePath(dataFolder());
    // A file that does not exist is no error for remove, so the first test gets past this too. It
    // must come before initSqlite, or rows of the previous test would still be there.
    std::filesystem::remove(dbFile());
    configure(GameSettings::getInstance());
    engine::Log::setQuiet(true);
    DatabaseStatus::reset();
    if (m_silentAudio) {
        engine::AudioEngine::useSilentBackend();
        SoundManager::getInstance()->reset();
    }
    AppDelegate::initSqlite();
    game()->resetForTests();
}

void GameFixture::TearDown() {
    // The frame cache lives for the process: nothing of a test outlives it.
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    game()->resetForTests();
    DatabaseStatus::reset();
    if (m_silentAudio) engine::AudioEngine::end();
    engine::Log::setQuiet(false);
}

void GameFixture::configure(GameSettings& settings) {
    settings.loadFile(checkout() + "res/settings.conf");
}

void GameFixture::importBundledMaster() {
    ParseCenter parser(ParseCenter::kMaster);
    // A failed ASSERT leaves only this function: the calling test goes on unless it checks for a
    // fatal failure itself.
    ASSERT_TRUE(parser.dataParse(bundledMasterText()));
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed), 0);
    // The cache's clock check asks a server: give it a client that goes away with the import.
    engine::HttpClient client;
    ApiCenter::getInstance()->setHttpClient(&client);
    LoadingScene::initData();
    // The client is a local, so the pointer has to be cleared before the function returns.
    ApiCenter::getInstance()->setHttpClient(nullptr);
}

const std::string& GameFixture::dataFolder() {
    return TempDir::forProgram().path();
}

GameManager* GameFixture::game() {
    return GameManager::sharedGameManager();
}

}  // namespace testsupport
