// Bodies in motion: velocity limits, bounces, bodies and their nodes, shapes that grow with a node.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "unit/engine/physics/PhysicsTestScene.h"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

// Steps small physics scenes and compares bodies and nodes with figures worked out by hand.
// Influence runs both ways: a moving dynamic body writes its node's position, while a node moved
// by code or by an action carries its body along. A test places bodies through PhysicsScene, sets
// a velocity or starts an action, advances the harness and reads both sides. Many set gravity to
// zero so that only the cause under test moves anything.
TEST(PhysicsMotion, VelocityLimitZeroHoldsAgainstGravityUntilRaised) {
    PhysicsScene s;
    PhysicsBody* body = PhysicsBody::createCircle(10);
    // Zero is a real limit that pins the body, not a way of saying there is none.
    body->setVelocityLimit(0);
    Node* node = s.place(body, {300, 800});
    s.harness.advanceSeconds(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(300, 800));
    EXPECT_EQ(body->getVelocity(), Vec2(0, 0));

    body->setVelocityLimit(1000);
    s.harness.advanceSeconds(1.0);
    // Free fall under 250 for one second drops it by about 125.
    EXPECT_NEAR(node->getPositionY(), 800 - 125, 5);
    EXPECT_NEAR(body->getVelocity().y, -250, 1);
}

TEST(PhysicsMotion, VelocityLimitCapsTheSpeed) {
    PhysicsScene s({0, 0});
    PhysicsBody* body = PhysicsBody::createCircle(10);
    body->setVelocityLimit(100);
    s.place(body, {300, 800});
    body->setVelocity({600, 800});
    s.harness.advanceFrames(2);
    // The speed set is 1000, from 600 and 800. The cap shortens the whole vector to about (60,
    // 80), so the ratio of 0.75 survives; capping each axis separately would give 1.
    EXPECT_NEAR(body->getVelocity().length(), 100, 0.01);
    EXPECT_NEAR(body->getVelocity().x / body->getVelocity().y, 0.75, 1e-4);
}

TEST(PhysicsMotion, RestitutionOneBouncesAnArrowSizedBodyWithItsSpeed) {
    PhysicsScene s;
    s.wall({800, 850}, {40, 1700});
    const Vec2 arrow[] = {{-50, -6}, {-50, 6}, {50, 6}, {50, -6}};
    PhysicsBody* body = PhysicsBody::createPolygon(arrow, 4, {0.1f, 1.0f, 0.0f});
    // Keeps the impact from turning part of the speed into spin.
    body->setRotationEnable(false);
    s.place(body, {400, 900});
    body->setVelocity({950, 0});
    // The wall's face is at x 780 and the tip is 50 ahead of the centre, so they meet with the
    // centre at 730, after about 0.35 seconds. The rest of the time carries the body back to about
    // x 300.
    s.harness.advanceSeconds(0.8);
    Vec2 v = body->getVelocity();
    EXPECT_NEAR(v.x, -950, 950 * 0.01);
    EXPECT_LT(body->getPosition().x, 750);
}

TEST(PhysicsMotion, DynamicBodyMovesItsNodeInTheParentsSpace) {
    PhysicsScene s({0, 0});
    Node* layer = Node::create();
    layer->setPosition(100, 50);
    s.scene->addChild(layer);
    PhysicsBody* body = PhysicsBody::createCircle(10);
    Node* node = s.place(body, {10, 20}, layer);
    // The body is in world space as soon as it is placed, before any step: (100, 50) plus (10,
    // 20).
    EXPECT_EQ(body->getPosition(), Vec2(110, 70));
    body->setVelocity({60, 0});
    s.harness.advanceSeconds(1.0);
    // The body ends at world x 170; less the layer's 100, that is 70 for the node.
    EXPECT_NEAR(node->getPositionX(), 70, 0.01);
    EXPECT_NEAR(node->getPositionY(), 20, 0.01);
}

TEST(PhysicsMotion, PositionOffsetPlacesTheBodyAwayFromItsNode) {
    PhysicsScene s({0, 0});
    PhysicsBody* body = PhysicsBody::createCircle(10);
    body->setPositionOffset({0, 96});
    Node* node = s.place(body, {200, 300});
    s.harness.advanceFrames(1);
    EXPECT_EQ(body->getPosition(), Vec2(200, 396));
    // The offset has to be taken off again when the body writes its node back, or the node would
    // climb by 96.
    EXPECT_EQ(node->getPosition(), Vec2(200, 300));
}

TEST(PhysicsMotion, NodeSetByCodeMovesItsDynamicBody) {
    PhysicsScene s({0, 0});
    PhysicsBody* body = PhysicsBody::createCircle(10);
    Node* node = s.place(body, {200, 300});
    body->setVelocity({0, 60});
    s.harness.advanceFrames(1);
    node->setPosition(500, 500);
    s.harness.advanceFrames(1);
    EXPECT_NEAR(body->getPosition().x, 500, 0.01);
    // The move keeps the velocity: the body is put at 500 and then travels one frame at 60 a
    // second, which adds 1.
    EXPECT_NEAR(body->getPosition().y, 501, 0.01);
}

TEST(PhysicsMotion, WallMovedByAnActionPushesABall) {
    PhysicsScene s({0, 0});
    Node* wall = s.wall({100, 500}, {40, 400});
    PhysicsBody* body = PhysicsBody::createCircle(20, {0.1f, 0.0f, 0.0f});
    Node* ball = s.place(body, {200, 500});
    wall->runAction(MoveBy::create(1.0f, {400, 0}));
    s.harness.advanceSeconds(1.0);
    EXPECT_EQ(wall->getPosition(), Vec2(500, 500));
    // The body must keep up with its node to the end, since its face is what pushes the ball. With
    // a radius of 20, a ball just touching that face has its centre at 540; the check below leaves
    // 5 for overlap.
    EXPECT_NEAR(wall->getPhysicsBody()->getPosition().x, 500, 0.01);
    // The ball is ahead of the wall's face (x 520), not left behind or inside it.
    EXPECT_GT(ball->getPositionX(), 535);
}

TEST(PhysicsMotion, TurningNodeCarriesItsBodyTheShortWay) {
    PhysicsScene s({0, 0});
    Node* gear = s.wall({400, 400}, {200, 20});
    gear->runAction(RotateBy::create(2.0f, 720));
    s.harness.advanceSeconds(0.75);
    // 360 degrees a second for 0.75 seconds makes 270. The speed below is negative because nodes
    // count clockwise as positive and the physics angle runs the other way.
    EXPECT_NEAR(gear->getPhysicsBody()->getRotation(), 270, 0.01);
    // Angular speed of the action: 360°/s clockwise.
    EXPECT_NEAR(gear->getPhysicsBody()->getAngularVelocity(), -2 * M_PI, 0.01);
}

TEST(PhysicsMotion, ShapesGrowWithTheirNodesScale) {
    PhysicsScene s({0, 0});
    PhysicsBody* body = PhysicsBody::createCircle(20);
    body->setDynamic(false);
    Node* fish = s.place(body, {400, 400});
    // Casts from the left to the fish's centre, so the first hit is its left edge; -1 means
    // nothing was hit.
    auto nearestX = [&] {
        auto hits = s.ray({0, 400}, {400, 400});
        return hits.empty() ? -1.0f : hits.front().contact.x;
    };
    s.harness.advanceFrames(1);
    EXPECT_NEAR(nearestX(), 380, 0.01);
    float smallMass = body->getMass();
    fish->runAction(ScaleTo::create(0.5f, 2.0f));
    s.harness.advanceSeconds(0.5);
    EXPECT_NEAR(nearestX(), 360, 0.01);
    // Mass follows area, so twice the radius gives four times the mass.
    EXPECT_NEAR(body->getMass(), smallMass * 4, smallMass * 1e-3);
}

TEST(PhysicsMotion, MassAndMomentComeFromTheShapes) {
    PhysicsBody* body = PhysicsBody::createBox({20, 10}, {2.0f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(body->getMass(), 400);
    // Area times density gives 20 * 10 * 2 = 400 for the box and 100π for this circle, whose
    // centre lies 30 from the body's origin.
    body->addShape(PhysicsShapeCircle::create(10, {1.0f, 0.5f, 0.5f}, {30, 0}));
    EXPECT_NEAR(body->getMass(), 400 + M_PI * 100, 1e-2);
    // Box: m(w²+h²)/12; circle: m r²/2 + m d².
    double circle = M_PI * 100;
    // The moment is taken about the body's origin, not the joint centre of mass, so the circle
    // adds 30² = 900 times its mass on top of its own 50.
    EXPECT_NEAR(body->getMoment(), 400 * 500 / 12.0 + circle * 50 + circle * 900, 1.0);
    engine::AutoreleasePool::getInstance().clear();  // no frame runs here to drain it
}

}  // namespace
