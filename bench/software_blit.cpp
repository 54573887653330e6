// Cost of the software renderer's own blends of big pictures on a 960 × 1704 surface: the gacha's
// rays (800 × 800 shown at 1040 × 1040) turned at a few angles, and a popup's frame (840 × 960)
// and the shared screenshot (900 × 624) zooming, a new size each time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/SoftwareTurnedBlit.h"

using namespace engine;

namespace {
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 1704, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, 0xff203040u);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// A picture of the game as the renderer holds it: ARGB8888, straight alpha.
SDL_Surface* picture(const char* name) {
    Image image;
    if (!image.initWithImageFile(std::string(PELTO_SOURCE_DIR) + "/res/images/" + name)) return nullptr;
    return SDL_ConvertSurfaceFormat(image.getSurface(), SDL_PIXELFORMAT_ARGB8888, 0);
}

// The rays turned by `degrees` about the screen's middle at `side` pixels a side.
void turnedCorners(double degrees, double side, Vec2 corners[4]) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180), h = side / 2;
    const double local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};  // BL, BR, TR, TL (y up)
    for (int i = 0; i < 4; ++i) {
        double x = local[i][0] * c - local[i][1] * s, y = local[i][0] * s + local[i][1] * c;
        corners[i] = {static_cast<float>(480 + x), static_cast<float>(852 - y)};
    }
}

// Pushes the source out of the caches, as a frame's other pictures do in the game.
void evictCaches() {
    static std::vector<uint8_t> other(64u << 20);
    for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<uint8_t>(other[i] + 1);
    benchmark::ClobberMemory();
}

void BM_TurnedRays(benchmark::State& state) {
    Target target;
    SDL_Surface* rays = picture("gacha_rays.png");
    if (!rays || !target.sdl) return state.SkipWithError("no rays or renderer");
    Vec2 corners[4];
    turnedCorners(static_cast<double>(state.range(0)), 1040, corners);
    const SoftwareTurnedBlit::Source source{rays->pixels, rays->pitch, 0, 0, rays->w, rays->h};
    // Opacity 0 stands for the rays tinted (255, 230, 200) at 230.
    const Color4B color = state.range(1) == 0 ? Color4B{255, 230, 200, 230}
                                              : Color4B{255, 255, 255, static_cast<uint8_t>(state.range(1))};
    const bool cold = state.range(2) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        bool drawn = SoftwareTurnedBlit::draw(target.sdl, target.surface, source, corners, color, false);
        if (!drawn) return state.SkipWithError("not drawn");
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(rays);
}
// Angle, opacity (230 is the rays' usual alpha; 0 tinted), source out of the caches first (1)
// or not.
BENCHMARK(BM_TurnedRays)
    ->ArgsProduct({{10, 45, 85}, {230}, {0, 1}})
    ->Args({85, 255, 1})
    ->Args({85, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A picture zooming from `range(1)` to `range(2)` percent, a new size each iteration.
void zooming(benchmark::State& state, const char* name, Color4B color) {
    Target target;
    SDL_Surface* from = picture(name);
    if (!from || !target.sdl) return state.SkipWithError("no picture or renderer");
    std::vector<uint32_t> scratch;
    const int low = static_cast<int>(state.range(0)), high = static_cast<int>(state.range(1));
    int step = 0;
    for (auto _ : state) {
        int percent = low + step++ % (high - low + 1);
        SDL_Rect to{0, 0, from->w * percent / 100, from->h * percent / 100};
        to.x = 480 - to.w / 2, to.y = 852 - to.h / 2;
        bool drawn = SoftwareCopy::blendScaled(target.sdl, target.surface, to, {from->pixels, from->pitch, 0, 0},
                                               from->w, from->h, color, scratch);
        if (!drawn) return state.SkipWithError("not drawn");
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
}

void BM_ZoomingPopupFrame(benchmark::State& state) { zooming(state, "ui_popup_frame.png", {255, 255, 255, 255}); }
void BM_ZoomingPopupFrameFading(benchmark::State& state) { zooming(state, "ui_popup_frame.png", {255, 255, 255, 200}); }
BENCHMARK(BM_ZoomingPopupFrame)
    ->Args({66, 88})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ZoomingPopupFrameFading)
    ->Args({66, 88})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
