// What the aim line costs on stage 19 (the stage with the most bodies the arrow meets): one
// predicted flight for each of a fan of drags, and the line's redraw (every third frame) spread
// over the frames it serves. The frame budget is 16.7 ms; the line's share should stay near 0.3 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "StageBench.h"

namespace {

using engine::Vec2;

GameScene* readyStage19() {
    stagebench::setUp();
    const std::string tmx = stagebench::readFile(std::string(PELTO_SOURCE_DIR) + "/assets/stages/normal/19.tmx");
    engine::Scene* scene = stagebench::runStage(19, tmx, "");
    // Loaded, the bodies freed and the player ready.
    for (int i = 0; i < 90; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    return StageDriver::findGameScene(scene);
}

// Full pulls and soft ones, every 10 degrees of the upper half and a little below the horizon.
std::vector<Vec2> fanOfPulls() {
    std::vector<Vec2> pulls;
    for (float pull : {380.0f, 220.0f})
        for (int angle = -20; angle <= 200; angle += 10) {
            const float r = static_cast<float>(angle) * static_cast<float>(M_PI) / 180;
            pulls.emplace_back(std::cos(r) * pull, std::sin(r) * pull);
        }
    return pulls;
}

void BM_PredictFlightStage19(benchmark::State& state) {
    GameScene* game = readyStage19();
    if (!game || !game->getPlayer()) return state.SkipWithError("stage 19 did not start");
    const std::vector<Vec2> pulls = fanOfPulls();
    std::vector<double> each;
    size_t steps = 0;
    for (auto _ : state) {
        for (const Vec2& pull : pulls) {
            auto t0 = std::chrono::steady_clock::now();
            FlightPredictor::Flight flight = game->predictFlight(pull);
            each.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            steps += flight.path.size();
        }
    }
    const double median = stagebench::quantile(each, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = stagebench::quantile(each, 0.99);
    state.counters["steps_per_flight"] = static_cast<double>(steps) / static_cast<double>(each.size());
    // Redrawn every third frame: each frame carries a third of one prediction.
    state.counters["per_frame_us"] = median / 3;
}
BENCHMARK(BM_PredictFlightStage19)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
