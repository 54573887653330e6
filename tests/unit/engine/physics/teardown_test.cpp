// A scene's end empties its physics world in one step, however many bodies touch each other, and
// a body that outlives its world works in the next one.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Director.h"
#include "PhysicsTestScene.h"

using namespace engine;
using physicstest::PhysicsScene;

namespace {
using Clock = std::chrono::steady_clock;

// A heap of overlapping balls on a floor: every ball touches many others, so Chipmunk holds a
// contact for each pair, and removing a shape costs a pass over all of them.
void heapOfBalls(PhysicsScene& s, int count) {
    s.wall({480, 80}, {960, 40});
    for (int i = 0; i < count; ++i) {
        float x = 240 + static_cast<float>(i % 100) * 5, y = 120 + static_cast<float>(i / 100) * 5;
        s.place(PhysicsBody::createCircle(10, {1, 0.2f, 0.5f}), {x, y});
    }
    s.harness.advanceFrames(2);
}

double secondsOf(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

TEST(Teardown, ASceneOfThousandsOfTouchingBodiesEndsAtOnce) {
    // Body by body, this heap took Chipmunk some seven seconds to take apart.
    const int kBalls = 6000;
    struct Case {
        const char* how;
        void (*end)(PhysicsScene&);
    } cases[] = {
        {"the scene is replaced", [](PhysicsScene& s) {
             Director::getInstance()->replaceScene(Scene::create());
             s.harness.advanceFrames(1);
         }},
        {"the director is reset (a quit)", [](PhysicsScene&) { Director::getInstance()->reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PhysicsScene s;
        heapOfBalls(s, kBalls);
        ASSERT_EQ(s.world->getBodies().size(), static_cast<size_t>(kBalls + 1));
        EXPECT_LT(secondsOf([&] { c.end(s); }), 2.0);
    }
}

TEST(Teardown, ABodyKeptPastItsWorldFallsAndLandsInTheNext) {
    Node* ball = nullptr;
    {
        PhysicsScene first;
        heapOfBalls(first, 20);
        ball = first.place(PhysicsBody::createCircle(10, {1, 0, 0.5f}), {700, 400});
        first.harness.advanceFrames(5);
        ball->retain();
        ball->removeFromParent();
        Director::getInstance()->reset();
    }
    PhysicsScene second;
    second.wall({480, 80}, {960, 40});
    ball->setPosition({480, 400});
    second.scene->addChild(ball);
    ball->release();
    second.harness.advanceSeconds(3);
    // Resting on the floor (top at y 100), not fallen through it nor stuck where it was put.
    EXPECT_NEAR(ball->getPosition().y, 110, 3);
    EXPECT_NEAR(ball->getPosition().x, 480, 3);
}

TEST(Teardown, ASceneThatEntersAgainHasItsBodiesBack) {
    PhysicsScene s;
    heapOfBalls(s, 10);
    Node* ball = s.place(PhysicsBody::createCircle(10, {1, 0, 0.5f}), {800, 400});
    s.scene->onExit();
    EXPECT_TRUE(s.world->getBodies().empty());
    s.scene->onEnter();
    EXPECT_EQ(s.world->getBodies().size(), 12u);
    s.harness.advanceSeconds(3);
    EXPECT_NEAR(ball->getPosition().y, 110, 3);
}
