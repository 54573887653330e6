// Launch to title: the app delegate's launch on a fresh data folder (tables, state, the loading
// scene importing the bundled master data from its file URL, the cache, the physics bodies) until
// the title is the running scene; and the same on the second run, when the import is skipped.
// Frames run without drawing, so the figure is the game's own work, not the software rasteriser.
// Then the title's own frames: update and draw timed apart on the headless software view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PageView.h"
#include "gameplay/GameScene.h"
#include "lifecycle/AppDelegate.h"
#include "screens/CharaSelectScene.h"
#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"
#include "state/GameManager.h"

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
    engine::AudioEngine::preferDummyDriver();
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

double median(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[rank == 0 ? 0 : rank - 1];
}

struct FrameTimes {
    std::vector<double> updates, draws;
    void record(engine::Renderer& renderer, int frames) {
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            auto t1 = Clock::now();
            renderer.renderScene(engine::Director::getInstance()->getRunningScene());
            auto t2 = Clock::now();
            updates.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            draws.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    void report(benchmark::State& state) {
        state.counters["update_median_us"] = median(updates, 0.5);
        state.counters["update_p99_us"] = median(updates, 0.99);
        state.counters["draw_median_us"] = median(draws, 0.5);
        state.counters["draw_p99_us"] = median(draws, 0.99);
        state.counters["draw_budget_pct"] = 100 * median(draws, 0.5) / (1e6 / 60);
    }
};

// 300 frames of the title (its hearts and buttons animating), each update and draw timed.
void BM_TitleFrame(benchmark::State& state) {
    configure();
    std::unique_ptr<engine::Window> window = engine::Window::create(true, "bench");
    engine::Renderer renderer(window->getSDLRenderer());
    FrameTimes times;
    for (auto _ : state) {
        if (!launchToTitle()) return state.SkipWithError("the title never showed");
        TitleScene::setQuitAfterFrames(0);
        times.record(renderer, 300);
    }
    engine::Director::getInstance()->reset();
    times.report(state);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The stage select's cell caches (its page view's pages hold them).
std::vector<engine::DrawCacheNode*> cellCaches() {
    std::vector<engine::DrawCacheNode*> out;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    StageSelectScene* select = nullptr;
    for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>())
        if (auto* layer = dynamic_cast<StageSelectScene*>(child)) select = layer;
    if (!select || !select->getPageView()) return out;
    for (engine::ui::Widget* page : select->getPageView()->getPages())
        for (engine::Node* cell : page->getChildren())
            if (auto* cache = dynamic_cast<engine::DrawCacheNode*>(cell)) out.push_back(cache);
    return out;
}
uint64_t cellPictureRedraws() {
    uint64_t n = 0;
    for (engine::DrawCacheNode* cache : cellCaches()) n += cache->getPictureRedraws();
    return n;
}
double cachedCells() {
    double n = 0;
    for (engine::DrawCacheNode* cache : cellCaches()) n += cache->wasLastFrameCached() ? 1 : 0;
    return n;
}

// 300 frames of the stage select's first page (16 tilted cells, the character panel, hearts),
// timed once its entrance has settled.
void BM_StageSelectFrame(benchmark::State& state) {
    configure();
    std::unique_ptr<engine::Window> window = engine::Window::create(true, "bench");
    engine::Renderer renderer(window->getSDLRenderer());
    FrameTimes times;
    for (auto _ : state) {
        if (!launchToTitle()) return state.SkipWithError("the title never showed");
        TitleScene::setQuitAfterFrames(0);
        engine::Director::getInstance()->replaceScene(StageSelectScene::createScene());
        FrameTimes settle;
        settle.record(renderer, 120);
        uint64_t before = cellPictureRedraws();
        times.record(renderer, 300);
        state.counters["cell_redraws"] = static_cast<double>(cellPictureRedraws() - before);
        state.counters["cells_cached"] = cachedCells();
    }
    engine::Director::getInstance()->reset();
    times.report(state);
}
BENCHMARK(BM_StageSelectFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The title in a real window (needs a display: run under xvfb-run), drawn by the renderer the
// window picks (renderer:0) or by SDL's software renderer (renderer:1); the scene's draw and
// showing the frame timed apart (showing includes a wait for the vertical blank where the
// renderer syncs to it, and what OpenGL still has to rasterise).
void BM_TitleFrameInWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return state.SkipWithError("no display (run under xvfb-run)");
    configure();
    auto preference = state.range(0) == 1 ? engine::RendererPreference::Software : engine::RendererPreference::Auto;
    std::unique_ptr<engine::Window> window = engine::Window::create(false, "bench", preference);
    if (!window) return state.SkipWithError("no window");
    engine::Renderer renderer(window->getSDLRenderer());
    using Clock = std::chrono::steady_clock;
    std::vector<double> scenes, presents, draws;
    for (auto _ : state) {
        if (!launchToTitle()) return state.SkipWithError("the title never showed");
        TitleScene::setQuitAfterFrames(0);
        for (int i = 0; i < 300; ++i) {
            window->pollEvents();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            auto t0 = Clock::now();
            renderer.renderScene(engine::Director::getInstance()->getRunningScene());
            auto t1 = Clock::now();
            window->present();
            auto t2 = Clock::now();
            scenes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            presents.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
            draws.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        }
    }
    engine::Director::getInstance()->reset();
    state.counters["scene_median_us"] = median(scenes, 0.5);
    state.counters["present_median_us"] = median(presents, 0.5);
    state.counters["draw_median_us"] = median(draws, 0.5);
    state.counters["draw_p99_us"] = median(draws, 0.99);
    state.counters["draw_budget_pct"] = 100 * median(draws, 0.5) / (1e6 / 60);
}
BENCHMARK(BM_TitleFrameInWindow)->ArgName("renderer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Building each screen and drawing its first frame, after a launch to the title (layouts parsed
// once per run are warm after the first build; the first build is reported apart).
void sceneLoad(benchmark::State& state, engine::Scene* (*create)()) {
    configure();
    std::unique_ptr<engine::Window> window = engine::Window::create(true, "bench");
    engine::Renderer renderer(window->getSDLRenderer());
    if (!launchToTitle()) return state.SkipWithError("the title never showed");
    TitleScene::setQuitAfterFrames(0);
    GameManager::sharedGameManager()->setStageNumber(19);
    using Clock = std::chrono::steady_clock;
    std::vector<double> builds;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine::Scene* scene = create();
        if (!scene) return state.SkipWithError("the scene could not be built");
        engine::Director::getInstance()->replaceScene(scene);
        engine::Director::getInstance()->mainLoop(1.0f / 60);  // the switch happens after this frame
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        renderer.renderScene(engine::Director::getInstance()->getRunningScene());
        builds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    engine::Director::getInstance()->reset();
    state.counters["first_ms"] = builds.front();
    builds.erase(builds.begin());
    state.counters["warm_median_ms"] = builds.empty() ? 0 : median(builds, 0.5);
}
BENCHMARK_CAPTURE(sceneLoad, Title, &TitleScene::createScene)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();
BENCHMARK_CAPTURE(sceneLoad, StageSelect, &StageSelectScene::createScene)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();
BENCHMARK_CAPTURE(sceneLoad, Stage19, &GameScene::createScene)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();
BENCHMARK_CAPTURE(sceneLoad, CharaSelect, &CharaSelectScene::createScene)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();
BENCHMARK_CAPTURE(sceneLoad, Gacha, &GachaScene::createScene)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
