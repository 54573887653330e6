// Ray casts, enabling and removal, and changes made from inside a contact listener.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsShapeCircle.h"
#include "unit/engine/physics/PhysicsTestScene.h"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsScene;

namespace {

// Checks what rays and contacts find, and how the world takes changes made while it is stepping.
// Ray tests place walls, cast along a line and compare the hits with the geometry. Enabling tests
// show that a body switched off, or gone with its node, is no longer found. The ContactChanges
// tests shoot a ball at targets and alter the world from ContactLog's extra hook, then read the
// log and cast rays to see what took effect.
TEST(PhysicsRayCast, NearestHitOnAPolygonTurnedClockwise) {
    PhysicsScene s({0, 0});
    Node* square = s.wall({500, 500}, {100, 100});
    square->setRotation(30);
    s.wall({800, 500}, {40, 400});
    // The turn was set on the node after its body was placed; this frame lets the body take it
    // over.
    s.harness.advanceFrames(1);
    auto hits = s.ray({0, 500}, {1000, 500});
    ASSERT_EQ(hits.size(), 2u);
    // The left face, turned 30° clockwise, faces up-left: normal (−cos 30°, sin 30°).
    EXPECT_NEAR(hits[0].contact.x, 500 - 50 / std::cos(M_PI / 6), 0.01);
    // The ray is aimed at the square's centre. The turned face lies 50 / cos 30°, about 57.7,
    // before it, so the hit is near x 442.3 and the fraction near 0.442.
    EXPECT_NEAR(hits[0].contact.y, 500, 0.01);
    EXPECT_NEAR(hits[0].normal.x, -std::cos(M_PI / 6), 1e-4);
    EXPECT_NEAR(hits[0].normal.y, 0.5, 1e-4);
    EXPECT_NEAR(hits[0].fraction, hits[0].contact.x / 1000, 1e-4);
    EXPECT_EQ(hits[0].shape->getBody(), square->getPhysicsBody());
    EXPECT_NEAR(hits[1].contact.x, 780, 0.01);
    EXPECT_EQ(hits[1].normal, Vec2(-1, 0));
}

TEST(PhysicsRayCast, CallbackReturningFalseStopsAfterTheNearest) {
    PhysicsScene s({0, 0});
    s.wall({300, 500}, {20, 100});
    s.wall({600, 500}, {20, 100});
    s.wall({900, 500}, {20, 100});
    s.harness.advanceFrames(1);
    std::vector<float> xs;
    int tag = 7;
    s.world->rayCast([&](PhysicsWorld&, const PhysicsRayCastInfo& info, void* data) {
        // The caller's pointer has to reach the callback unchanged.
        EXPECT_EQ(data, &tag);
        xs.push_back(info.contact.x);
        return false;
    }, {1000, 500}, {0, 500}, &tag);
    ASSERT_EQ(xs.size(), 1u);
    // The ray runs from right to left, so the nearest wall is the one added last, met on its right
    // face at 900 + 10.
    EXPECT_NEAR(xs[0], 910, 0.01);
}

TEST(PhysicsRayCast, RayStartingInsideAShapeMeetsItAtTheStart) {
    PhysicsScene s({0, 0});
    s.wall({100, 500}, {100, 100});
    s.wall({600, 500}, {100, 100});
    s.harness.advanceFrames(1);
    // The first wall spans x 50 to 150, so the ray begins within it. The hit is then the starting
    // point itself, at fraction 0.
    auto hits = s.ray({80, 500}, {1000, 500});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].contact, Vec2(80, 500));
    EXPECT_FLOAT_EQ(hits[0].fraction, 0);
    EXPECT_NEAR(hits[1].contact.x, 550, 0.01);
}

TEST(PhysicsEnable, DisabledBodyIsNotHitByRaysOrContactsUntilEnabled) {
    PhysicsScene s({0, 0});
    ContactLog log(s.world);
    Node* target = s.wall({500, 500}, {100, 100});
    target->getPhysicsBody()->setTag(2);
    target->getPhysicsBody()->setCategoryBitmask(8);
    target->getPhysicsBody()->setEnabled(false);
    PhysicsBody* arrow = PhysicsBody::createCircle(5);
    arrow->setTag(1);
    arrow->setCategoryBitmask(1);
    arrow->setContactTestBitmask(8);
    s.place(arrow, {100, 500});
    arrow->setVelocity({600, 0});
    s.harness.advanceSeconds(1.0);
    EXPECT_TRUE(log.pairs.empty());
    // The target reaches up to y 550 but the arrow only to 505, so a ray at 540 can meet nothing
    // but the target.
    EXPECT_TRUE(s.ray({0, 540}, {1000, 540}).empty());
    // An unchanged speed shows that the arrow flew through without a collision.
    EXPECT_NEAR(arrow->getVelocity().x, 600, 1e-3);

    target->getPhysicsBody()->setEnabled(true);
    // Outside a step, enabling takes effect at once; no frame is needed before the ray.
    EXPECT_EQ(s.ray({0, 540}, {1000, 540}).size(), 1u);
    // The arrow has flown past the target by now. It is put back with its velocity kept, so it
    // crosses the same spot again.
    arrow->getNode()->setPosition(100, 500);
    s.harness.advanceSeconds(1.0);
    EXPECT_EQ(log.pairs, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST(PhysicsEnable, BodyLeavesTheWorldWithItsNode) {
    PhysicsScene s({0, 0});
    Node* node = s.wall({500, 500}, {100, 100});
    PhysicsBody* body = node->getPhysicsBody();
    // Removing the node destroys it and lets go of the body, so the test needs its own reference
    // to look at the body afterwards.
    body->retain();
    EXPECT_EQ(body->getWorld(), s.world);
    node->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(s.ray({0, 500}, {1000, 500}).empty());
    EXPECT_TRUE(s.world->getBodies().empty());
    body->release();
}

TEST(PhysicsEnable, BodyOutlivingItsWorldIsLeftClean) {
    Node* keeper = nullptr;
    {
        PhysicsScene s({0, 0});
        keeper = s.wall({500, 500}, {100, 100});
        keeper->retain();
    }
    // The harness reset ended the scene and its world; the node and body live on outside it.
    EXPECT_EQ(keeper->getPhysicsBody()->getWorld(), nullptr);
    // Switching a body off must also work when it has no world to be taken out of.
    keeper->getPhysicsBody()->setEnabled(false);
    keeper->release();
}

// Contacts of a falling ball with a row of targets; each handler changes the world mid-step.
struct ContactChanges : ::testing::Test {
    PhysicsScene s{{0, 0}};
    // Must stay below s: members are initialised in the order they are declared, and the log needs
    // the world.
    ContactLog log{s.world};
    PhysicsBody* arrow = nullptr;

    Node* target(Vec2 at, int tag, int category) {
        Node* n = s.wall(at, {60, 20});
        n->getPhysicsBody()->setTag(tag);
        n->getPhysicsBody()->setCategoryBitmask(category);
        // With no collision bits the arrow passes through and can go on to a later target;
        // contacts are still reported through the contact test mask.
        n->getPhysicsBody()->setCollisionBitmask(0);
        return n;
    }
    void shoot(int contactTest) {
        arrow = PhysicsBody::createCircle(5);
        arrow->setTag(1);
        arrow->setCategoryBitmask(1);
        arrow->setCollisionBitmask(0);
        arrow->setContactTestBitmask(contactTest);
        // From y 900 at 600 a second, one second takes the arrow down to 300, past targets at 700,
        // 500 and 400.
        s.place(arrow, {300, 900});
        arrow->setVelocity({0, -600});
    }
};

TEST_F(ContactChanges, RemovingTheHitNodeInsideTheContactIsSafeAndFinal) {
    // The scene holds the only reference, so removing the node destroys it mid-step.
    target({300, 500}, 2, 8);
    log.extra = [&](PhysicsContact& c) {
        // Either body may come as shape A, so pick the one that is not the arrow.
        PhysicsBody* hit = c.getShapeA()->getBody() == arrow ? c.getShapeB()->getBody() : c.getShapeA()->getBody();
        hit->getNode()->removeFromParent();
        return true;
    };
    shoot(8);
    s.harness.advanceSeconds(1.0);
    EXPECT_EQ(log.pairs.size(), 1u);
    EXPECT_EQ(s.world->getBodies().size(), 1u);
    EXPECT_EQ(s.ray({300, 0}, {300, 1000}).size(), 1u);  // only the arrow is left
}

TEST_F(ContactChanges, ChangesInsideAContactApplyAfterTheStepInOrder) {
    target({300, 700}, 2, 8);
    Node* box = target({300, 400}, 3, 2);
    // Out of the arrow's path and outside its contact mask, so it changes only through the
    // handler.
    Node* grower = target({600, 500}, 4, 128);
    log.extra = [&](PhysicsContact&) {
        // Disable the next target, then change our mind: the last word holds.
        box->getPhysicsBody()->setEnabled(false);
        box->getPhysicsBody()->setEnabled(true);
        box->getPhysicsBody()->setEnabled(false);
        grower->getPhysicsBody()->addShape(PhysicsShapeCircle::create(30, PHYSICSBODY_MATERIAL_DEFAULT, {0, 100}));
        arrow->setEnabled(false);
        return true;
    };
    shoot(8 | 2);
    s.harness.advanceSeconds(1.0);
    // A pair {1, 3} would follow if both the arrow and the box were still enabled when the arrow
    // got to y 400.
    EXPECT_EQ(log.pairs, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
    // The ray ends at 450, short of the first target, which is still enabled at y 690 to 710.
    EXPECT_TRUE(s.ray({300, 0}, {300, 450}).empty());
    // The arrow stopped where it was disabled; the shape added mid-step is hit by rays.
    EXPECT_GT(arrow->getNode()->getPositionY(), 690);
    // The new circle is centred at (600, 600) with radius 30, so its left edge is at x 570. The
    // boxes all lie above or below this line.
    auto hits = s.ray({0, 600}, {1000, 600});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].contact.x, 570, 0.5);
}

}  // namespace
