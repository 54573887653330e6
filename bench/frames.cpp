// Frames of the real game on the software renderer, in the 960 × 1704 headless view every
// headless run uses: stage 19 while its solution's arrows fly (update and draw timed apart, as
// `pelto --profile` does), and the update against the number of fires, girls or walls on a
// generated stage (0 … 200 of one kind). Counters are medians and p99 in µs; the budget is
// 16,667 µs a frame at 60 fps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "StageBench.h"

using namespace stagebench;

namespace {
constexpr double kBudgetMicros = 1e6 / 60;

double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Update (mainLoop without a renderer) and draw (the scene into the headless view) of one frame.
void timeFrame(engine::Renderer& renderer, double& update, double& draw) {
    engine::Director* director = engine::Director::getInstance();
    auto t0 = std::chrono::steady_clock::now();
    director->mainLoop(1.0f / 60);
    update = microsSince(t0);
    auto t1 = std::chrono::steady_clock::now();
    if (director->getRunningScene()) renderer.renderScene(director->getRunningScene());
    draw = microsSince(t1);
}

void report(benchmark::State& state, std::vector<double>& updates, std::vector<double>& draws) {
    state.counters["frames"] = static_cast<double>(updates.size());
    state.counters["update_median_us"] = quantile(updates, 0.5);
    state.counters["update_p99_us"] = quantile(updates, 0.99);
    if (draws.empty()) return;
    state.counters["draw_median_us"] = quantile(draws, 0.5);
    state.counters["draw_p99_us"] = quantile(draws, 0.99);
    state.counters["draw_budget_pct"] = 100 * quantile(draws, 0.5) / kBudgetMicros;
}

// Stage 19 (fire above and below a corridor) with its stored solution: only frames with an
// arrow in the air count.
void BM_Stage19FrameArrowsFlying(benchmark::State& state) {
    setUp();
    std::string dir = std::string(PELTO_SOURCE_DIR) + "/assets/stages/normal/";
    std::string tmx = readFile(dir + "19.tmx"), solution = readFile(dir + "19.solution");
    if (tmx.empty() || solution.empty()) return state.SkipWithError("stage 19 or its solution is missing");
    std::unique_ptr<engine::Window> window = engine::Window::create(true, "bench");
    engine::Renderer renderer(window->getSDLRenderer());
    renderer.setSoftwareSurface([w = window.get()] { return w->getSoftwareSurface(); });
    std::vector<double> updates, draws;
    for (auto _ : state) {
        engine::Scene* scene = runStage(19, tmx, solution);
        for (int i = 0; i < 600; ++i) {
            double update = 0, draw = 0;
            timeFrame(renderer, update, draw);
            if (!arrowFlying(scene)) continue;
            updates.push_back(update);
            draws.push_back(draw);
        }
    }
    engine::Director::getInstance()->reset();
    if (updates.empty()) return state.SkipWithError("no arrow flew");
    report(state, updates, draws);
}
BENCHMARK(BM_Stage19FrameArrowsFlying)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A closed 960 × 1704 box with the bow, one girl far right and `count` objects of one kind on a
// grid in the middle. Kinds: 0 fires, 1 girls, 2 walls (small polygons).
std::string generatedStage(int kind, int count) {
    std::ostringstream m;
    m << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"30\" height=\"48\""
         " tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n <objectgroup id=\"1\" name=\"aPolygonLayer\">\n";
    int id = 1;
    auto wall = [&](int x, int y, int w, int h) {
        m << "  <object id=\"" << id++ << "\" x=\"" << x << "\" y=\"" << y << "\"><polygon points=\"0,0 " << w
          << ",0 " << w << "," << h << " 0," << h << "\"/></object>\n";
    };
    wall(0, 164, 960, 32);
    wall(0, 1504, 960, 32);
    wall(0, 196, 32, 1308);
    wall(928, 196, 32, 1308);
    // The grid: 20 columns 42 units apart × up to 10 rows 120 apart, from y 200 down to 1280.
    auto cell = [](int i, int& x, int& y) {
        x = 60 + (i % 20) * 42;
        y = 200 + (i / 20) * 120;
    };
    if (kind == 2)
        for (int i = 0; i < count; ++i) {
            int x, y;
            cell(i, x, y);
            wall(x, y, 24, 12);
        }
    m << " </objectgroup>\n <objectgroup id=\"2\" name=\"aObjectLayer\">\n";
    m << "  <object id=\"" << id++ << "\" type=\"Player\" x=\"104\" y=\"1400\" width=\"32\" height=\"32\"/>\n";
    m << "  <object id=\"" << id++ << "\" type=\"Girl\" x=\"850\" y=\"1470\" width=\"32\" height=\"32\">"
         "<properties><property name=\"id\" type=\"int\" value=\"4\"/></properties></object>\n";
    if (kind != 2)
        for (int i = 0; i < count; ++i) {
            int x, y;
            cell(i, x, y);
            m << "  <object id=\"" << id++ << "\" type=\"" << (kind == 0 ? "Fire" : "Girl") << "\" x=\"" << x
              << "\" y=\"" << y << "\" width=\"32\" height=\"32\">"
              << "<properties><property name=\"id\" type=\"int\" value=\"4\"/></properties></object>\n";
        }
    m << " </objectgroup>\n</map>\n";
    return m.str();
}

// The update of a generated stage while one arrow flies up into the objects, against their
// number. Drawing is left out: this is the simulation's growth.
void BM_UpdateByObjectCount(benchmark::State& state) {
    setUp();
    int kind = static_cast<int>(state.range(0)), count = static_cast<int>(state.range(1));
    std::string tmx = generatedStage(kind, count);
    std::vector<double> updates, draws;
    for (auto _ : state) {
        runStage(19, tmx, "80:380");
        for (int i = 0; i < 300; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            if (i >= 30) updates.push_back(microsSince(t0));  // after the scene has settled in
        }
    }
    engine::Director::getInstance()->reset();
    report(state, updates, draws);
    state.counters["update_median_per_object_us"] =
        count ? (quantile(updates, 0.5) / count) : 0;
}
BENCHMARK(BM_UpdateByObjectCount)
    ->ArgNames({"kind", "count"})
    ->ArgsProduct({{0, 1, 2}, {0, 50, 100, 200}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
