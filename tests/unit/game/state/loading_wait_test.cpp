// The loading screen never waits for ever: a silent server, a master download that stalls and a
// body that never ends each let the game go on to the title with its stored data, and the screen
// says what it is waiting for meanwhile.
#include "StateFixture.h"

#include <atomic>
#include <chrono>
#include <set>

#include "engine/ui/Text.h"

namespace statetest {
namespace {

class LoadingWait : public StateTest {
protected:
    void TearDown() override {
        m_release = true;
        StateTest::TearDown();
    }
    /// Runs the loading scene until the title (at most `limit` real seconds); returns the seconds
    /// it took, or a negative number when the title never came. Collects the loading lines shown.
    double secondsToTitle(double limit) {
        auto start = std::chrono::steady_clock::now();
        m_harness.runScene(LoadingScene::createScene());
        while (!m_log.contains("title shown")) {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (seconds > limit) return -1;
            if (auto* text = dynamic_cast<engine::ui::Text*>(m_harness.find("//Text_loading")))
                m_shown.insert(text->getString());
            m_harness.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool shown(const std::string& part) const {
        for (const auto& line : m_shown)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::set<std::string> m_shown;
    // Lets a stalled handler of the loopback server return once the test is over.
    std::atomic<bool> m_release{false};
};

TEST_F(LoadingWait, ASilentServerKeepsTheLoadingScreenUpOnlyAFewSeconds) {
    ASSERT_TRUE(loadToTitle());
    int version = game()->getVersion();
    datatest::SilentServer silent;
    GameSettings::getInstance().set("asset_url", silent.url());
    m_log.clear();
    double seconds = secondsToTitle(40);
    ASSERT_GE(seconds, 0) << "the title never came";
    EXPECT_LT(seconds, 25);
    EXPECT_TRUE(m_log.contains("getData version master is failed"));
    EXPECT_TRUE(shown("データのバージョンを確認中"));
    // Past a few seconds the line counts them, so a stall shows as one.
    EXPECT_TRUE(shown("秒）"));
    EXPECT_EQ(game()->getVersion(), version);
    EXPECT_FALSE(game()->getCharacters().empty());
}

TEST_F(LoadingWait, AStalledMasterDownloadGoesOnWithTheStoredTables) {
    ASSERT_TRUE(loadToTitle());
    int version = game()->getVersion();
    std::atomic<bool>* release = &m_release;
    m_server.on("/prd/resource/version-master.json", [version] {
        return datatest::LoopbackServer::Answer{200, versionDocument(version + 1)};
    });
    m_server.on("/prd/resource/game-master.json.encrypted", [release] {
        for (int i = 0; i < 600 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return datatest::LoopbackServer::Answer{200, ""};
    });
    m_log.clear();
    double seconds = secondsToTitle(40);
    ASSERT_GE(seconds, 0) << "the title never came";
    EXPECT_LT(seconds, 25);
    EXPECT_TRUE(shown("新しいデータをダウンロード中"));
    EXPECT_TRUE(m_log.contains("master data not imported"));
    EXPECT_EQ(game()->getVersion(), version);
    EXPECT_FALSE(game()->getCharacters().empty());
}

TEST_F(LoadingWait, AnEndlessMasterBodyIsCutAtTheCap) {
    ASSERT_TRUE(loadToTitle());
    int version = game()->getVersion();
    m_server.on("/prd/resource/version-master.json", [version] {
        return datatest::LoopbackServer::Answer{200, versionDocument(version + 1)};
    });
    m_server.onEndless("/prd/resource/game-master.json.encrypted");
    m_log.clear();
    double seconds = secondsToTitle(40);
    ASSERT_GE(seconds, 0) << "the title never came";
    EXPECT_TRUE(m_log.contains("master document: the body is longer than 4194304 bytes"));
    EXPECT_EQ(game()->getVersion(), version);
    game()->setStageNumber(1);
    EXPECT_FALSE(game()->getCurrentStageTmx().empty());
}

}  // namespace
}  // namespace statetest
