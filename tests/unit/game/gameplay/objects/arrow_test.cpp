// When an arrow stops by itself, and how it turns along its path.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/Arrow.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Steps arrows through a running scene and checks what ends a flight: leaving the screen by more
// than a margin, running out of flight time, or being hit. These tests place a hovering arrow at a
// point and advance frames, so that a stop has one possible cause. A stop shows as the hit flag
// set, the arrow hidden and its body disabled. The remaining tests cover the starting values, the
// turning along the path and the trail.
class ArrowWorld : public ObjectWorld {
protected:
    // A still arrow that does not fall, so only the rule under test can stop it.
    Arrow* floating(Vec2 at) {
        Arrow* arrow = add(Arrow::create(), 5);
        arrow->setPosition(at);
        // The fixture's scene has a gravity of -250, which would pull the arrow away from the
        // point under test.
        arrow->getPhysicsBody()->setGravityEnable(false);
        arrow->getPhysicsBody()->setVelocity(Vec2());
        return arrow;
    }
};

TEST_F(ArrowWorld, StartsLoadedAndScaled) {
    Arrow* arrow = Arrow::create();
    EXPECT_FALSE(arrow->getIsHit());
    EXPECT_FALSE(arrow->getIsStar());
    EXPECT_FLOAT_EQ(arrow->getLife(), 5);
    EXPECT_FLOAT_EQ(arrow->getScale(), 0.25f);
    ASSERT_NE(arrow->getPhysicsBody(), nullptr);
    EXPECT_EQ(arrow->getPhysicsBody()->getCategoryBitmask(), 1);
}

struct EdgeCase {
    Vec2 at;
    bool stops;
};

// The visible screen is 960 × 1704; an arrow stops only more than 200 beyond it.
const EdgeCase kEdgeCases[] = {
    {{-199, 800}, false}, {{-201, 800}, true}, {{1159, 800}, false}, {{1161, 800}, true},
    {{480, -199}, false}, {{480, -201}, true}, {{480, 1903}, false}, {{480, 1905}, true},
};

class ArrowEdges : public ArrowWorld, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ArrowEdges, StopsOnlyBeyondTheMargin) {
    const EdgeCase& c = GetParam();
    Arrow* arrow = floating(c.at);
    // Six frames are far shorter than the five-second flight limit, so a stop here can come only
    // from the position.
    harness.advanceFrames(6);
    EXPECT_EQ(arrow->getIsHit(), c.stops) << c.at.x << "," << c.at.y;
    EXPECT_EQ(arrow->isVisible(), !c.stops);
    EXPECT_EQ(arrow->getPhysicsBody()->isEnabled(), !c.stops);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowEdges, ::testing::ValuesIn(kEdgeCases));

TEST_F(ArrowWorld, StopsAfterFiveSecondsOfFlight) {
    Arrow* arrow = floating(Vec2(480, 800));
    harness.advanceSeconds(4.9);
    EXPECT_FALSE(arrow->getIsHit());
    harness.advanceSeconds(0.2);
    EXPECT_TRUE(arrow->getIsHit());
    EXPECT_FALSE(arrow->isVisible());
}

TEST_F(ArrowWorld, HitStopsAfterAShortDelayAndRepeatsHarmlessly) {
    Arrow* arrow = floating(Vec2(480, 800));
    arrow->onHit();
    arrow->onHit();
    EXPECT_FALSE(arrow->getIsHit());  // 0.05 s later
    // Two frames must still fall short of the 0.05 s delay, and the two after them must reach it.
    harness.advanceFrames(2);
    EXPECT_FALSE(arrow->getIsHit());
    harness.advanceFrames(2);
    EXPECT_TRUE(arrow->getIsHit());
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(arrow->getPhysicsBody()->isEnabled());
    arrow->onHit();
    // A hit on an arrow that has already stopped must not schedule another stop.
    EXPECT_FALSE(arrow->isScheduled("arrow_hit"));
    // Stopped arrows stay in the stage, invisible, and no longer age.
    const float life = arrow->getLife();
    harness.advanceFrames(10);
    EXPECT_EQ(arrow->getParent(), stage);
    EXPECT_FLOAT_EQ(arrow->getLife(), life);
}

TEST_F(ArrowWorld, TurnsAlongItsPath) {
    Arrow* arrow = Arrow::create();
    arrow->setPosition(100, 100);
    arrow->rotateToFront();
    arrow->setPosition(110, 110);
    arrow->rotateToFront();
    // Rotation counts clockwise from pointing right: the step (+10, +10) gives -45, and the later
    // step (-10, 0) gives a half turn, whose sign does not matter.
    EXPECT_NEAR(arrow->getRotation(), -45, 1e-3);
    arrow->setPosition(100, 110);
    arrow->rotateToFront();
    EXPECT_NEAR(std::abs(arrow->getRotation()), 180, 1e-3);
}

TEST_F(ArrowWorld, StarPowerMakesTheTrailEndless) {
    Arrow* arrow = floating(Vec2(480, 800));
    auto* trail = dynamic_cast<engine::ParticleSystem*>(arrow->getChildByName("//Particle_1"));
    // The cast gives null for a missing node and also for a node of another type, so this one
    // check covers both.
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->isActive());
    arrow->onPowerUp();
    EXPECT_TRUE(trail->isActive());
    EXPECT_FLOAT_EQ(trail->getDuration(), engine::ParticleSystem::kDurationInfinity);
}

}  // namespace
