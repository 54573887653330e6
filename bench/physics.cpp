// Cost of the physics world in a stage-sized scene: one 60 Hz step with arrows in flight, and the
// ten ray casts an aim line makes at most.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {
// 48 walls on a 6 × 8 grid inside the screen's four edges, 24 round gimmicks between them,
// `arrows` arrows bouncing about.
Scene* stageWorld(int arrows) {
    Director::getInstance()->reset();
    Scene* scene = Scene::createWithPhysics();
    Director::getInstance()->runWithScene(scene);
    scene->getPhysicsWorld()->setGravity({0, -250});
    // Gives a body its own node, positioned before the body is attached, and adds it to the scene.
    auto place = [scene](PhysicsBody* body, Vec2 at) {
        Node* node = Node::create();
        node->setPosition(at);
        node->setPhysicsBody(body);
        scene->addChild(node);
    };
    for (int i = 0; i < 48; ++i) {
        PhysicsBody* wall = PhysicsBody::createBox({128, 32}, {0.1f, 1.0f, 1.0f});
        wall->setDynamic(false);
        // Category 128 marks walls and 1 marks arrows; each names the other in its collision mask.
        wall->setCategoryBitmask(128);
        wall->setCollisionBitmask(1);
        // Six columns 160 apart and eight rows 200 apart: i = 47 lands in column 5, row 7, at
        // (880, 1520).
        place(wall, {80.0f + 160 * (i % 6), 120.0f + 200 * (i / 6)});
    }
    // The screen's edges keep the arrows bouncing inside for the whole run.
    const Vec2 edges[4][2] = {{{480, -20}, {1000, 40}}, {{480, 1724}, {1000, 40}}, {{-20, 852}, {40, 1744}},
                              {{980, 852}, {40, 1744}}};
    // Each pair is a centre and a size: the bottom edge at y -20 with height 40 covers -40 to 0,
    // so its inner face lies on the screen's border.
    for (const auto& edge : edges) {
        PhysicsBody* wall = PhysicsBody::createBox({edge[1].x, edge[1].y}, {0.1f, 1.0f, 1.0f});
        wall->setDynamic(false);
        wall->setCategoryBitmask(128);
        wall->setCollisionBitmask(1);
        place(wall, edge[0]);
    }
    for (int i = 0; i < 24; ++i) {
        PhysicsBody* gimmick = PhysicsBody::createCircle(40);
        gimmick->setDynamic(false);
        gimmick->setCategoryBitmask(8);
        // Arrows don't collide with gimmicks, since neither mask names the other, but the arrow's
        // contact test mask includes 8.
        gimmick->setCollisionBitmask(0);
        // Five to a row, so the fifth row holds only four: i = 23 sits at (640, 1020).
        place(gimmick, {160.0f + 160 * (i % 5), 220.0f + 200 * (i / 5)});
    }
    for (int i = 0; i < arrows; ++i) {
        const Vec2 outline[] = {{50, 0}, {38, -6}, {-50, -6}, {-50, 6}, {38, 6}};
        PhysicsBody* arrow = PhysicsBody::createPolygon(outline, 5, {1.0f, 1.0f, 0.0f});
        arrow->setRotationEnable(false);
        arrow->setCategoryBitmask(1);
        arrow->setCollisionBitmask(128);
        arrow->setContactTestBitmask(128 | 8);
        place(arrow, {100.0f + 150 * i, 1500});
        // The horizontal speed falls by 200 per arrow, so five arrows get 600, 400, 200, 0 and
        // -200 and spread both ways.
        arrow->setVelocity({600.0f - 200 * i, 300});
    }
    return scene;
}

void BM_PhysicsStep(benchmark::State& state) {
    Scene* scene = stageWorld(static_cast<int>(state.range(0)));
    PhysicsWorld* world = scene->getPhysicsWorld();
    // The world carries over between iterations, so each step starts from where the last one left
    // the arrows.
    for (auto _ : state) world->step(1.0f / 60);
    Director::getInstance()->reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_PhysicsTenRayCasts(benchmark::State& state) {
    Scene* scene = stageWorld(1);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->step(1.0f / 60);
    int hits = 0;
    auto nearest = [&hits](PhysicsWorld&, const PhysicsRayCastInfo&, void*) {
        ++hits;
        return false;
    };
    for (auto _ : state) {
        // One iteration is all ten casts, fanning from (480, 100) to x = 0, 96, up to 864 at y
        // 1704; the reported time is for the ten together.
        for (int i = 0; i < 10; ++i) {
            Vec2 from(480, 100);
            Vec2 to(static_cast<float>(i * 96), 1704);
            world->rayCast(nearest, from, to, nullptr);
        }
    }
    // Using the count keeps the compiler from discarding the callback's work.
    benchmark::DoNotOptimize(hits);
    Director::getInstance()->reset();
}
BENCHMARK(BM_PhysicsTenRayCasts)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
