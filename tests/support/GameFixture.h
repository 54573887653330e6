// The one fixture that starts the game itself: a data folder of the test program with its own
// encrypted database and every table, the game's settings, a fresh game state and Director, the
// log lines of the test kept off stderr, and on request the bundled master data imported and
// cached as the loading screen would. The screen, stage and state fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/sqliteDAO.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

class GameManager;
class GameSettings;

namespace testsupport {

class GameFixture : public ::testing::Test {
public:
    /// One folder for the whole test program: the table singletons keep the path they first saw.
    static const std::string& dataFolder();
    static std::string dbFile() { return dataFolder() + "pelto.db"; }

protected:
    void SetUp() override;
    void TearDown() override;

    /// The settings a test runs with; the game's own file unless a fixture says otherwise.
    virtual void configure(GameSettings& settings);

    /// The master data bundled in res/assets, put into the database and the game's cache.
    static void importBundledMaster();

    static GameManager* game();
    static sqliteDAO* table(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind); }

    /// Silent audio through the whole test (a fixture that wants the real mixer turns it off).
    bool m_silentAudio = true;
    Harness m_harness;
    LogCapture m_log;
};

}  // namespace testsupport
