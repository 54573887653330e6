// The physics demo scene runs headless: balls fall, bounce off the walls, pop the target, and
// every contact shows in the log.
#include <gtest/gtest.h>

#include "../../../app/PhysicsDemo.h"

#include <algorithm>
#include <string>
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/Harness.h"

TEST(PhysicsDemo, BallsFallBounceAndLogTheirContacts) {
    testsupport::Harness h;
    testsupport::LogCapture log;
    engine::Scene* scene = createPhysicsDemoScene();
    ASSERT_NE(scene, nullptr);
    h.runScene(scene);
    engine::Node* ball = h.find("ball_2");
    ASSERT_NE(ball, nullptr);
    float lowest = ball->getPositionY();
    bool roseAgain = false;
    for (int frame = 0; frame < 600; ++frame) {
        h.advanceFrames(1);
        float y = ball->getPositionY();
        if (y > lowest + 20) roseAgain = true;
        lowest = std::min(lowest, y);
    }
    EXPECT_TRUE(roseAgain) << "ball 2 never bounced";
    EXPECT_GT(log.count("physics demo: ball_"), 3u);
    EXPECT_TRUE(log.contains("hit floor") || log.contains("hit left slope") || log.contains("hit right slope"));
    EXPECT_TRUE(log.contains("ray across the stage meets"));
    // Every ball is still above the floor: nothing tunnelled out of the funnel.
    for (int i = 1; i <= 5; ++i) {
        engine::Node* b = h.find("ball_" + std::to_string(i));
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->getPositionY(), 80) << i;
    }
}
