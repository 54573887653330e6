// Cost of one frame of the engine core: 1,000 nodes with running actions, no drawing.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

// Building the scene stays outside the timed loop, so an iteration measures one 1/60 s frame.
static void BM_CoreFrame1000Nodes(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 1704));
        // Z orders cycle through 0 to 6, so the order of adding is not the z order.
        scene->addChild(n, i % 7);
        // One round lasts 0.5 + 0.25 + 0.5 = 1.25 s and its two moves cancel out. The fades repeat
        // every 0.6 s, so the two sequences drift against each other, and RepeatForever keeps both
        // running however many iterations are timed.
        n->runAction(RepeatForever::create(Sequence::create(EaseExponentialOut::create(MoveBy::create(0.5f, {50, 20})),
                                                            RotateBy::create(0.25f, 90), MoveBy::create(0.5f, {-50, -20}))));
        n->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.3f, 100), FadeTo::create(0.3f, 255))));
    }
    for (auto _ : state) d->mainLoop(1.0f / 60);
    d->reset();
}
BENCHMARK(BM_CoreFrame1000Nodes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
