// The physics world: masks and groups, ray casts, velocity limits, enabling, bounces,
// bodies following their nodes, and changes made from inside a contact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsShapePolygon.h"
#include "unit/engine/physics/PhysicsTestScene.h"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsScene;

namespace {

PhysicsBody* ball(float radius, int tag, float restitution = 0.5f) {
    PhysicsBody* body = PhysicsBody::createCircle(radius, {1.0f, restitution, 0.0f});
    body->setTag(tag);
    return body;
}

void setFilter(PhysicsBody* body, int category, int collision, int contactTest, int group = 0) {
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(collision);
    body->setContactTestBitmask(contactTest);
    body->setGroup(group);
}

struct MaskCase {
    const char* name;
    int catA, colA, testA, groupA;
    int catB, colB, testB, groupB;
    bool reported;
    bool collides;
};

const MaskCase kMaskCases[] = {
    {"arrow tests girl: reported, passes", 1, 128, 8, 0, 8, 0, 0, 0, true, false},
    {"girl side tests arrow: reported", 8, 0, 1, 0, 1, 128, 0, 0, true, false},
    {"both collide masks: bounce, silent", 1, 2, 0, 0, 2, 1, 0, 0, false, true},
    {"one-sided collision mask: neither", 1, 2, 0, 0, 2, 0, 0, 0, false, false},
    {"collide and report", 1, 128, 128, 0, 128, 1, 0, 0, true, true},
    {"no bits in common: neither", 1, 0, 0, 0, 1024, 0, 0, 0, false, false},
    {"same positive group collides despite masks", 1, 0, 0, 3, 2, 0, 0, 3, false, true},
    {"same negative group: neither despite masks", 1, 2, 2, -3, 2, 1, 1, -3, false, false},
    {"different groups follow masks", 1, 2, 2, -3, 2, 1, 0, -4, true, true},
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTable, RuleMatchesTheTable) {
    const MaskCase& c = GetParam();
    PhysicsFilter a{uint32_t(c.catA), uint32_t(c.colA), uint32_t(c.testA), c.groupA};
    PhysicsFilter b{uint32_t(c.catB), uint32_t(c.colB), uint32_t(c.testB), c.groupB};
    EXPECT_EQ(PhysicsFilter::reportsContact(a, b), c.reported);
    EXPECT_EQ(PhysicsFilter::reportsContact(b, a), c.reported);
    EXPECT_EQ(PhysicsFilter::collides(a, b), c.collides);
    EXPECT_EQ(PhysicsFilter::collides(b, a), c.collides);
}

// A falling ball meets a resting one: a report shows in the log, a collision in the falling ball's speed.
TEST_P(MaskTable, WorldReportsAndCollidesAsTheRuleSays) {
    const MaskCase& c = GetParam();
    PhysicsScene s({0, 0});
    ContactLog log(s.world);
    PhysicsBody* a = ball(10, 1, 1.0f);
    PhysicsBody* b = ball(10, 2, 1.0f);
    setFilter(a, c.catA, c.colA, c.testA, c.groupA);
    setFilter(b, c.catB, c.colB, c.testB, c.groupB);
    b->setDynamic(false);
    s.place(a, {100, 200});
    s.place(b, {100, 100});
    a->setVelocity({0, -300});
    s.harness.advanceSeconds(0.5);
    EXPECT_EQ(log.pairs.size(), c.reported ? 1u : 0u);
    if (c.collides) {
        EXPECT_GT(a->getVelocity().y, 250.0f);
    } else {
        EXPECT_FLOAT_EQ(a->getVelocity().y, -300.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, MaskTable, ::testing::ValuesIn(kMaskCases));

TEST(PhysicsContact, ListenerReturningFalseCancelsTheCollision) {
    PhysicsScene s({0, 0});
    ContactLog log(s.world);
    log.extra = [](PhysicsContact&) { return false; };
    PhysicsBody* a = ball(10, 1, 1.0f);
    PhysicsBody* b = ball(10, 2, 1.0f);
    setFilter(a, 1, 2, 2);
    setFilter(b, 2, 1, 0);
    b->setDynamic(false);
    s.place(a, {100, 200});
    s.place(b, {100, 100});
    a->setVelocity({0, -300});
    s.harness.advanceSeconds(1.0);
    EXPECT_EQ(log.pairs.size(), 1u);
    EXPECT_FLOAT_EQ(a->getVelocity().y, -300.0f);
}

TEST(PhysicsContact, ListenersHearInPriorityOrder) {
    PhysicsScene s({0, 0});
    std::vector<int> order;
    PhysicsContactListener* late = PhysicsContactListener::create();
    late->onContactBegin = [&](PhysicsContact&) { order.push_back(20); return true; };
    PhysicsContactListener* early = PhysicsContactListener::create();
    early->onContactBegin = [&](PhysicsContact&) { order.push_back(5); return true; };
    s.world->addContactListener(late, 20);
    s.world->addContactListener(early, 5);
    PhysicsBody* a = ball(10, 1);
    setFilter(a, 1, 0, 2);
    PhysicsBody* b = ball(10, 2);
    setFilter(b, 2, 0, 0);
    s.place(a, {100, 100});
    s.place(b, {105, 100});
    s.harness.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<int>{5, 20}));
    // A listener removed by an earlier one in the same contact hears nothing more.
    early->onContactBegin = [&](PhysicsContact&) {
        order.push_back(5);
        s.world->removeContactListener(late);
        return true;
    };
    order.clear();
    b->getNode()->setPosition(500, 500);
    s.harness.advanceFrames(1);
    b->getNode()->setPosition(105, 100);
    s.harness.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<int>{5}));
    s.world->removeContactListener(early);
}

}  // namespace

namespace {

// A growing body (a puffer fish swelling) keeps touching what it touched: the touch is one
// contact, however often its shapes are rebuilt for the new scale; touching again later is new.
TEST(PhysicsContacts, AGrowingBodyReportsATouchOnce) {
    PhysicsScene s({0, 0});
    ContactLog log(s.world);
    PhysicsBody* fish = ball(20, 1);
    fish->setDynamic(false);
    setFilter(fish, 8192, 0, 0);
    PhysicsBody* arrow = ball(5, 2);
    arrow->setGravityEnable(false);
    setFilter(arrow, 1, 0, 8192);
    engine::Node* fishNode = s.place(fish, {100, 100});
    engine::Node* arrowNode = s.place(arrow, {118, 100});
    s.harness.advanceFrames(2);
    ASSERT_EQ(log.pairs.size(), 1u);
    for (int i = 1; i <= 30; ++i) {
        fishNode->setScale(1.0f + i * 0.03f);
        s.harness.advanceFrames(1);
    }
    EXPECT_EQ(log.pairs.size(), 1u);
    arrowNode->setPosition(400, 100);  // apart …
    s.harness.advanceFrames(2);
    arrowNode->setPosition(120, 100);  // … and touching again: a new contact
    s.harness.advanceFrames(2);
    EXPECT_EQ(log.pairs.size(), 2u);
}

}  // namespace

namespace {

// Chipmunk's own checks end the process: no place a node can be put may reach them. A NaN
// place comes from the node's parents (setPosition asserts it is never handed one).
TEST(BadPlaces, ANodeAtAnUnusablePlaceLeavesItsBodyStillAndTheProgramRunning) {
    PhysicsScene s({0, -250});
    testsupport::LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        bool dynamic;
        Vec2 at;
        Vec2 holderAt;
    } cases[] = {
        {true, {inf, 100}, {}}, {false, {100, -inf}, {}}, {false, {1e30f, 0}, {}}, {true, {-inf, 0}, {inf, 0}}};
    for (const Case& c : cases) {
        PhysicsBody* body = ball(10, 1);
        body->setDynamic(c.dynamic);
        Node* holder = Node::create();
        s.scene->addChild(holder);
        Node* node = s.place(body, {200, 200}, holder);
        s.harness.advanceFrames(1);
        holder->setPosition(c.holderAt);
        node->setPosition(c.at);
        s.harness.advanceFrames(3);
        Vec2 p = body->getPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(std::isfinite(body->getVelocity().x) && std::isfinite(body->getVelocity().y));
        EXPECT_FALSE(std::isnan(node->getPositionX()) || std::isnan(node->getPositionY()))
            << "the body wrote a NaN place back";
    }
    EXPECT_EQ(log.count("unusable place"), 4u);  // once per body
}

// A switch turns its body off this way: the collision being reported is still resolved.
TEST(PostStep, ACallbackRunsAfterTheStepAndAtOnceOutsideOne) {
    PhysicsScene s({0, -250});
    std::vector<std::string> order;
    s.world->addPostStepCallback([&] { order.push_back("now"); });
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    PhysicsBody* falling = ball(10, 1, 1.0f);
    s.place(falling, {200, 300})->getPhysicsBody()->setVelocity({0, -600});
    PhysicsBody* floor = PhysicsBody::createBox({400, 20});
    floor->setDynamic(false);
    setFilter(falling, 1, -1, -1);
    setFilter(floor, 2, -1, -1);
    s.place(floor, {200, 200});
    auto* listener = PhysicsContactListener::create();
    listener->onContactBegin = [&](PhysicsContact&) {
        s.world->addPostStepCallback([&] {
            order.push_back(s.world->isLocked() ? "locked" : "after");
            floor->setEnabled(false);
        });
        return true;
    };
    s.world->addContactListener(listener, 1);
    for (int i = 0; i < 30 && order.size() < 2; ++i) s.harness.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "after"}));
    s.harness.advanceFrames(1);
    EXPECT_GT(falling->getVelocity().y, 0);  // it bounced off the floor turned off after the step
    EXPECT_FALSE(floor->isEnabled());
}

}  // namespace
