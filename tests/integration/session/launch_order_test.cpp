// The launch, through the real AppDelegate on a fresh data folder: its steps come in their order
// (the database check, the tables, the table registry, the player's state, the interstitial, the
// loading scene, then the title's music). A step is seen by what it leaves behind, looked at on
// every log line and host call of the launch and on every frame after it; the interstitial is
// its host call.
#include <algorithm>
#include <filesystem>

#include "data/sqliteDAO.h"
#include "screens/LoadingScene.h"
#include "HostBridge.h"
#include "NendInterstitialModule.h"
#include "SessionFixture.h"

namespace sessiontest {
namespace {

const std::vector<std::string> kTablesInKindOrder = {
    "character", "stage", "stage_event", "area", "area_unlock", "gacha", "ranking", "ranking_present",
    "ranking_loop_reward", "girl", "jammer", "jammer_serif", "serif", "parameter", "word", "local_push",
    "banner_image", "banner", "tiled", "tiled_event", "user_character", "user_girl", "user_stage",
    "user_stage_event", "user_data", "user_ranking", "user_config", "version_master"};

// Writes down, at each moment it is asked to look, which steps have newly left their mark. Steps
// first seen at the same look are written together ("a + b"): nothing told them apart.
class LaunchRecorder {
public:
    LaunchRecorder() : m_main(std::this_thread::get_id()) { engine::Log::setSink(&LaunchRecorder::onLine, this); }
    ~LaunchRecorder() { engine::Log::setSink(nullptr, nullptr); }

    /// Looks now. Only on the main thread: the steps run there, and the state is not shared.
    void look() {
        if (std::this_thread::get_id() != m_main) return;
        std::string seen;
        for (const Step& step : m_steps) {
            if (std::find(m_done.begin(), m_done.end(), step.name) != m_done.end() || !step.done(*this)) continue;
            m_done.push_back(step.name);
            seen += (seen.empty() ? "" : " + ") + step.name;
        }
        if (!seen.empty()) m_order.push_back(seen);
    }
    /// A step that is a moment of its own (a host call), after whatever was seen before it.
    void mark(const std::string& step) {
        look();
        m_order.push_back(step);
    }
    const std::vector<std::string>& order() const { return m_order; }
    const std::vector<std::string>& createdTables() const { return m_created; }

private:
    struct Step {
        std::string name;
        bool (*done)(const LaunchRecorder&);
    };
    // Called under the log's lock: looks only at memory, and logs nothing. Lines of other
    // threads (the downloads) are no step of the launch.
    static void onLine(const std::string& line, void* user) {
        auto* self = static_cast<LaunchRecorder*>(user);
        if (std::this_thread::get_id() != self->m_main) return;
        const std::string prefix = "SQL : CREATE TABLE \"";
        // The first 28: the import makes the master tables again later.
        if (line.rfind(prefix, 0) == 0 && self->m_created.size() < kTablesInKindOrder.size()) {
            self->m_created.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
        }
        self->look();
    }
    static bool registryFilled(const LaunchRecorder&) {
        for (size_t kind = 0; kind < kTablesInKindOrder.size(); ++kind) {
            if (sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind))->tableName != kTablesInKindOrder[kind])
                return false;
        }
        return true;
    }
    static bool loadingRuns(const LaunchRecorder&) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return false;
        const auto& children = scene->getChildren();
        return std::any_of(children.begin(), children.end(),
                           [](engine::Node* n) { return dynamic_cast<LoadingScene*>(n) != nullptr; });
    }

    std::thread::id m_main;
    std::vector<std::string> m_created, m_done, m_order;
    const std::vector<Step> m_steps = {
        {"database check", [](const LaunchRecorder&) { return DatabaseStatus::hasListener(); }},
        {"tables", [](const LaunchRecorder& r) { return r.m_created.size() == kTablesInKindOrder.size(); }},
        {"registry", registryFilled},
        {"player state",
         [](const LaunchRecorder&) { return GameManager::sharedGameManager()->getHasFinishedInitialization(); }},
        {"loading scene", loadingRuns},
        {"music", [](const LaunchRecorder&) { return SoundManager::getInstance()->getCurrentMusic() == "bgm_out"; }},
    };
};

using LaunchOrder = SessionTest;

TEST_F(LaunchOrder, TheStartUpStepsComeInTheirOrder) {
    ASSERT_FALSE(std::filesystem::exists(dbPath()));
    DatabaseStatus::reset();
    NendInterstitialModule::reset();
    // The registry's objects made beforehand (making one logs) and emptied, so that filling them
    // is the launch's own mark.
    for (size_t kind = 0; kind < kTablesInKindOrder.size(); ++kind)
        sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind))->tableName.clear();

    LaunchRecorder recorder;
    std::vector<std::string> interstitials;
    host::HostBridge::getInstance().registerMethod(
        host::methods::kCreateNADInterstitial, [&](const host::HostArgs& args) {
            recorder.mark("interstitial");
            interstitials.push_back(std::get<std::string>(args[0]) + " " + std::get<std::string>(args[1]));
            return host::HostValue();
        });
    m_app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(m_app->applicationDidFinishLaunching());
    recorder.look();
    ASSERT_TRUE(waitFor([&] {
        recorder.look();
        return visible("btn_start") != nullptr;
    }, 20)) << "the title shows";

    const std::vector<std::string> expected = {"database check", "tables",       "registry", "player state",
                                               "interstitial",   "loading scene", "music"};
    EXPECT_EQ(recorder.order(), expected);
    EXPECT_EQ(recorder.createdTables(), kTablesInKindOrder) << "the tables are made in the order of their kinds";
    const GameSettings& settings = GameSettings::getInstance();
    EXPECT_EQ(interstitials, std::vector<std::string>{settings.interstitialKey + " " + settings.interstitialSpot})
        << "the interstitial is made once, with the settings' key and spot";
}

}  // namespace
}  // namespace sessiontest
