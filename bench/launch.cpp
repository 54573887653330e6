// Launch to title: the app delegate's launch on a fresh data folder (tables, state, the loading
// scene importing the bundled master data from its file URL, the cache, the physics bodies) until
// the title is the running scene; and the same on the second run, when the import is skipped.
// Frames run without drawing, so the figure is the game's own work, not the software rasteriser.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/AppDelegate.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "data/sqliteDAO.h"
#include "screens/TitleScene.h"

namespace {

const std::string& folder() {
    static std::string path = [] {
        char pattern[] = "/tmp/pelto-bench-launch-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return path;
}

void configure() {
    engine::FileUtils::getInstance().setResourceRoot(std::string(PELTO_SOURCE_DIR) + "/");
    engine::FileUtils::getInstance().setWritablePath(folder());
    GameSettings& settings = GameSettings::getInstance();
    settings.loadFile(std::string(PELTO_SOURCE_DIR) + "/res/settings.conf");
    engine::Log::setQuiet(true);
}

bool titleRunning() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<TitleScene*>(child)) return true;
    return false;
}

// One launch; returns false when the title never came.
bool launchToTitle() {
    engine::Director::getInstance()->reset();
    GameManager::sharedGameManager()->resetForTests();
    AppDelegate app;
    app.applicationDidFinishLaunching();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!titleRunning() && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        std::this_thread::yield();
    }
    bool reached = titleRunning();
    GameManager::sharedGameManager()->saveData();  // as leaving the app does: the version is kept
    return reached;
}

void BM_LaunchToTitleFreshFolder(benchmark::State& state) {
    configure();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(folder() + "pelto.db");
        state.ResumeTiming();
        if (!launchToTitle()) state.SkipWithError("the title never showed");
    }
}
BENCHMARK(BM_LaunchToTitleFreshFolder)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LaunchToTitleSecondRun(benchmark::State& state) {
    configure();
    std::filesystem::remove(folder() + "pelto.db");
    launchToTitle();
    for (auto _ : state)
        if (!launchToTitle()) state.SkipWithError("the title never showed");
}
BENCHMARK(BM_LaunchToTitleSecondRun)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
