// The stage scene: building the heaviest shipped stage, the cost of a frame while arrows fly
// (physics, objects, aim line; no drawing), and drawAimLine alone during a held drag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/ApiCenter.h"
#include "data/DataCenter.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "designer/ShotPlan.h"
#include "designer/StageDriver.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/net/HttpClient.h"
#include "gameplay/Arrow.h"
#include "gameplay/GameScene.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/PlayerObject.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "StageBench.h"

namespace {

using stagebench::readFile;
using stagebench::setUp;

// The shipped stage with the most objects, and its solution.
struct Heaviest {
    std::string tmx, solution;
    int objects = 0;
};

const Heaviest& heaviest() {
    static Heaviest best = [] {
        Heaviest h;
        for (const char* kind : {"normal", "event"}) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(std::string(PELTO_SOURCE_DIR) + "/assets/stages/" + kind, ec)) {
                if (e.path().extension() != ".tmx") continue;
                std::string text = readFile(e.path().string());
                int count = static_cast<int>(std::count(text.begin(), text.end(), '<')) ;
                if (count <= h.objects) continue;
                h = Heaviest{text, readFile(ShotPlan::solutionPathFor(e.path().string())), count};
            }
        }
        return h;
    }();
    return best;
}

engine::Scene* buildStage() {
    GameManager::sharedGameManager()->resetTutorialProgress(kTutorialDone);
    GameManager::sharedGameManager()->setStageNumber(3);
    GameScene::setStageOverride(heaviest().tmx);
    return GameScene::createScene();
}

// The first build in the process is cold (layouts parsed, pictures decoded, bodies read); the
// later ones find all of that cached. Both are reported apart: cold_ms and warm_median_ms.
void BM_LoadHeaviestStage(benchmark::State& state) {
    setUp();
    if (heaviest().tmx.empty()) return state.SkipWithError("no stages");
    std::vector<double> builds;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::Director::getInstance()->reset();
        engine::Scene* scene = buildStage();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.0f / 60);  // the scene enters: bodies join the world
        builds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["cold_ms"] = builds.front();
    std::vector<double> warm(builds.begin() + 1, builds.end());
    std::sort(warm.begin(), warm.end());
    if (!warm.empty()) state.counters["warm_median_ms"] = warm[warm.size() / 2];
}
BENCHMARK(BM_LoadHeaviestStage)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// Frames of the heaviest stage while its solution's arrows fly: median and worst frame.
void BM_FrameWhileArrowsFly(benchmark::State& state) {
    setUp();
    if (heaviest().tmx.empty()) return state.SkipWithError("no stages");
    std::vector<double> frames;
    double worst = 0;
    int worstFrame = 0;
    for (auto _ : state) {
        engine::Director::getInstance()->reset();
        engine::Scene* scene = buildStage();
        std::vector<Shot> shots;
        std::string error;
        ShotPlan::parse(heaviest().solution, shots, error);
        scene->addChild(StageDriver::create(shots));
        engine::Director::getInstance()->runWithScene(scene);
        GameScene* game = StageDriver::findGameScene(scene);
        for (int i = 0; i < 900; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            // Only frames with an arrow in the air count.
            bool flying = false;
            if (game && game->getPlayer())
                for (const auto& [id, arrow] : game->getPlayer()->getArrows()) flying = flying || !arrow->getIsHit();
            if (!flying) continue;
            frames.push_back(us);
            if (us > worst) worst = us, worstFrame = i;
        }
    }
    if (frames.empty()) return state.SkipWithError("no arrow flew");
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["worst_us"] = frames.back();
    state.counters["worst_at_frame"] = worstFrame;
}
BENCHMARK(BM_FrameWhileArrowsFly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// drawAimLine alone, every call doing its work (the counter at a multiple of 3), drag of 380 held.
void BM_DrawAimLine(benchmark::State& state) {
    setUp();
    if (heaviest().tmx.empty()) return state.SkipWithError("no stages");
    engine::Director::getInstance()->reset();
    engine::Scene* scene = buildStage();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    for (int i = 0; i < 120; ++i) director->mainLoop(1.0f / 60);
    GameScene* game = StageDriver::findGameScene(scene);
    engine::Touch* touch = engine::Touch::create(7, engine::Vec2(480, 852));
    touch->retain();
    director->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Began, touch);
    touch->moveTo(engine::Vec2(480 - 200, 852 - 320));
    director->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Moved, touch);
    for (auto _ : state) {
        game->drawAimLine();
        game->drawAimLine();
        game->drawAimLine();
    }
    state.counters["dots"] = static_cast<double>(game->getAimDotCount());
    state.SetItemsProcessed(state.iterations());
    touch->release();
}
BENCHMARK(BM_DrawAimLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
