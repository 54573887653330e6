// A launch on a damaged file writes nothing into it: no import of a newer master version, no
// version row, no save at the quit; the player is told once, and no title comes up behind it.
#include "StateFixture.h"

#include "RecordingHost.h"
#include "data/SqliteConnection.h"

namespace statetest {
namespace {

class DamagedLaunch : public StateTest {
protected:
    std::string dbPath() const { return datatest::dataFolder() + "pelto.db"; }

    host::RecordingHost m_host;
};

TEST_F(DamagedLaunch, ANewerMasterVersionIsNotImportedIntoIt) {
    ASSERT_TRUE(loadToTitle());
    ASSERT_TRUE(game()->saveData());
    fillUserStagesAndDamageALatePage(dbPath());
    serve("prd", versionDocument(static_cast<int>(game()->getVersion()) + 1), bundled("prd", "game-master.json.encrypted"));
    std::string before = readFile(dbPath());
    game()->resetForTests();
    m_log.clear();
    {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        for (int i = 0; i < 200; ++i) {
            m_harness.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        app.applicationDidEnterBackground();
    }
    SqliteConnection::closeAll();
    EXPECT_FALSE(DatabaseStatus::isUsable());
    EXPECT_NE(DatabaseStatus::reason().find("damaged"), std::string::npos) << DatabaseStatus::reason();
    EXPECT_EQ(readFile(dbPath()), before) << "the damaged file was written";
    EXPECT_FALSE(m_log.contains("imported"));
    EXPECT_FALSE(m_log.contains("title shown"));
    EXPECT_EQ(m_host.count(host::methods::kShowMsg), 1u);
}

}  // namespace
}  // namespace statetest
