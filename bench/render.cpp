// Cost of one frame of a busy scene at design resolution with the software renderer: drawing
// (300 sprites, 20 labels, 2 particle systems) and updating the same scene.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {
// Lays out the test scene purely from the loop index, so two calls build the same arrangement and
// timings can be compared between runs.
Scene* busyScene() {
    Scene* scene = Scene::create();
    const char* pictures[] = {"res/images/item_star.png", "res/images/gimmick_fruit_apple.png", "res/images/orbit_01.png"};
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::create(pictures[i % 3]);
        // A picture that gives no sprite is skipped, so the scene can hold fewer than 300 sprites
        // and the timing then covers less work.
        if (!s) continue;
        // The remainders keep x in 40..919 and y in 60..1639, inside the 960 x 1704 frame. For i =
        // 10, 970 % 880 = 90 gives x = 130, and y = 60 + 530 = 590.
        s->setPosition(40 + (i * 97) % 880, 60 + (i * 53) % 1580);
        s->setRotation(static_cast<float>(i * 7 % 360));
        s->setScale(0.5f + (i % 5) * 0.1f);
        s->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        // i % 3 also chose the picture, so sprites with the same picture share one order value.
        scene->addChild(s, i % 3);
    }
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::create("スコア 0", 36);
        // Four columns and five rows: label 7 lands at x = 200 + 3 * 180 = 740 and y = 200 + 300 =
        // 500.
        label->setPosition(200 + (i % 4) * 180, 200 + (i / 4) * 300);
        // A label rewritten every frame, as score counters are.
        label->schedule([label, i](float) {
            // The number cycles through 100 values, and i shifts each label: at frame 98, label 5
            // shows 3.
            label->setString("スコア " + std::to_string((Director::getInstance()->getTotalFrames() + i) % 100));
        }, "count");
        scene->addChild(label, 5);
    }
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* ps = ParticleSystem::createWithTotalParticles(150);
        ParticleSystem::Config c = ps->getConfig();
        c.life = 1.5f;
        c.speed = 300;
        c.angleVar = 40;
        c.gravity = {0, -300};
        c.startSize = 24;
        ps->setConfig(c);
        ps->setPosition(300 + 360 * i, 500);
        // The particle systems go in last and with the highest order; BM_UpdateBusyFrame relies on
        // this when it casts the last child.
        scene->addChild(ps, 6);
    }
    return scene;
}

struct World {
    SurfacePtr surface;
    SDL_Renderer* sdl = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;

    World() {
        FileUtils::getInstance().setResourceRoot(FileUtils::locateResourceRoot());
        Director* d = Director::getInstance();
        d->reset();
        d->setFrameSize(960, 1704);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 960, 1704, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl = SDL_CreateSoftwareRenderer(surface.get());
        renderer = new Renderer(sdl);
        // As the game's headless view: the renderer blends into the surface itself where it can.
        renderer->setSoftwareSurface([s = surface.get()] { return s; });
        scene = busyScene();
        d->runWithScene(scene);
        // Warm up: particles at their steady count, every label text cached once.
        for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60);
    }
    ~World() {
        Director::getInstance()->reset();
        delete renderer;
        SDL_DestroyRenderer(sdl);
    }
};

void BM_DrawBusyFrame(benchmark::State& state) {
    World world;
    // Building the world stays outside the timed loop, and nothing updates the scene between
    // iterations.
    for (auto _ : state) {
        world.renderer->renderScene(world.scene);
        // Make sure SDL has finished the frame before the clock stops.
        SDL_RenderFlush(world.sdl);
    }
    state.counters["drawCalls"] = static_cast<double>(world.renderer->getDrawCallCount());
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateBusyFrame(benchmark::State& state) {
    World world;
    // mainLoop without a renderer set: scheduler, actions, particles, labels — no drawing.
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    state.counters["nodes"] = static_cast<double>(world.scene->getChildrenCount());
    // The cast is unchecked, so the last child must be a ParticleSystem.
    state.counters["particles"] = static_cast<double>(
        static_cast<ParticleSystem*>(world.scene->getChildren().back())->getParticleCount());
    state.counters["frames"] = static_cast<double>(Director::getInstance()->getTotalFrames());
}
BENCHMARK(BM_UpdateBusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
