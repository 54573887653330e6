// The scripted glide of objects and walls, the area colour skin, and the walls' outlines and bodies.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "gameplay/GameObject.h"
#include "gameplay/Wall.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Runs the timed glide that objects and walls share and compares positions at set moments. A
// target and the loop, time, limit and back settings are given first, then runEvent() turns them
// into an action and the harness advances the scene. Walls take these settings from their
// dictionary, and only when it has a "before" key. The other tests check the picture chosen for
// the area colour and the outline, body and opacity that a wall builds from its points.
struct Checkpoint {
    double at;  // seconds since runEvent
    float x;
};

// The time is the length of the forward move and back that of the return, both in seconds; limit
// sets when the return starts. A loop goes to and fro at the forward speed: with a time of 2 it is
// at the target after 2 s, home after 4 s and at the target again after 6 s.
struct MotionCase {
    const char* name;
    bool isLoop;
    float time, limit, back;
    std::vector<Checkpoint> checkpoints;
};

// From (100, 100) to (400, 100): 150 units a second for a 2 s move.
const MotionCase kMotionCases[] = {
    {"once and stays", false, 2, 0, 0, {{1, 250}, {2, 400}, {12, 400}}},
    // Return after limit − time + 0.3 = 3.3 s of waiting, i.e. from 5.3 s, over 1 s.
    {"returns after the limit", false, 2, 5, 1, {{2, 400}, {5.25, 400}, {5.8, 250}, {6.4, 100}, {12, 100}}},
    {"loops ignoring limit and back", true, 2, 5, 1, {{2, 400}, {3, 250}, {4, 100}, {5, 250}, {6, 400}}},
    // limit < time − 0.3: the return starts right after the forward move.
    {"negative wait returns at once", false, 3, 1, 1, {{3, 400}, {3.5, 250}, {4, 100}}},
};

class ObjectMotion : public ObjectWorld, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ObjectMotion, FollowsTheTiming) {
    const MotionCase& c = GetParam();
    GameObject* object = add(GameObject::create());
    object->setPosition(100, 100);
    object->setAfterPos(Vec2(400, 100));
    object->setIsLoop(c.isLoop);
    object->setTime(c.time);
    object->setLimit(c.limit);
    object->setBack(c.back);
    object->runEvent();
    double now = 0;
    for (const Checkpoint& p : c.checkpoints) {
        // Checkpoints count from runEvent(), so only the difference to the previous one is
        // advanced; they must be listed in rising order.
        harness.advanceSeconds(p.at - now);
        now = p.at;
        // At 150 units a second the tolerance of 3 units is 0.02 s of travel, which absorbs the
        // rounding to whole frames.
        EXPECT_NEAR(object->getPositionX(), p.x, 3.0f) << c.name << " at " << p.at << " s";
        EXPECT_FLOAT_EQ(object->getPositionY(), 100) << c.name;
    }
}

// GoogleTest takes only letters, digits and underscores in these names, so "once and stays"
// becomes "once_and_stays". The names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectMotion, ::testing::ValuesIn(kMotionCases), [](const auto& test) {
    std::string n = test.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ObjectWorld, BaseDefaultsAfterInit) {
    GameObject* object = GameObject::create();
    EXPECT_FLOAT_EQ(object->getTime(), 3.0f);
    EXPECT_EQ(object->getCategory(), Category::None);
    // An object without a category still gets a bit of its own, 2 to the power of 16, rather than
    // an empty mask.
    EXPECT_EQ(categoryBits(object->getCategory()), 65536);
    EXPECT_EQ(object->getAfterPos(), Vec2());
}

// A target of (0, 0) counts as no target, so an object cannot be sent to exactly that point this
// way.
TEST_F(ObjectWorld, NoTargetLogsAndStays) {
    testsupport::LogCapture logs;
    GameObject* object = add(GameObject::create());
    object->setPosition(100, 100);
    object->runEvent();
    EXPECT_EQ(logs.count("afterPos = (0, 0). is exists trace target ?"), 1u);
    EXPECT_EQ(object->getNumberOfRunningActions(), 0u);
    harness.advanceSeconds(4);
    EXPECT_EQ(object->getPosition(), Vec2(100, 100));
}

TEST_F(ObjectWorld, SecondRunEventAddsAMotionOnTop) {
    GameObject* object = add(GameObject::create());
    object->setPosition(100, 100);
    object->setAfterPos(Vec2(400, 100));
    object->runEvent();
    harness.advanceSeconds(1);
    object->runEvent();
    // After 1 s the first glide of the default 3 s is still running, and the second call neither
    // replaces nor stops it.
    EXPECT_EQ(object->getNumberOfRunningActions(), 2u);
}

TEST_F(ObjectWorld, AreaColourOneKeepsTheLayoutPicture) {
    engine::Node* holder = engine::Node::create();
    engine::Sprite* gear = engine::Sprite::create("res/images/gimmick_01_1.png");
    ASSERT_NE(gear, nullptr);
    holder->addChild(gear, 0, "gimmick_01_1");
    engine::Texture2D* own = gear->getTexture();
    // The object that does the recolouring is not part of the stage; it works on the node it is
    // handed and finds the sprite there by name.
    GameObject::create()->updateColor(holder, "gimmick_01_1", "images/gimmick_01_");
    EXPECT_EQ(gear->getTexture(), own);
}

TEST_F(ObjectWorld, AreaColourAboveOneTakesTheSheetFrame) {
    // Must come before updateColor(), because the fixture has already set the area to colour 1.
    setAreaColor(3);
    engine::Node* holder = engine::Node::create();
    engine::Sprite* lever = engine::Sprite::create("res/images/gimmick_swich_mov1.png");
    ASSERT_NE(lever, nullptr);
    holder->addChild(lever, 0, "gimmick_swich_mov_2");
    GameObject::create()->updateColor(holder, "gimmick_swich_mov_2", "images/gimmick_swich_mov");
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("images/gimmick_swich_mov3.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(lever->getTexture(), frame->getTexture());
    // All frames of a sheet share one texture, so the origin of the rectangle is what proves that
    // the right frame was taken.
    EXPECT_EQ(lever->getTextureRect().origin, frame->getRect().origin);
}

// A square wall of 100 at TMX (50, 60).
engine::ValueMap wallDict(const Props& extra) {
    engine::ValueVector points;
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}}) {
        engine::ValueMap p;
        p.set("x", engine::Value(x));
        p.set("y", engine::Value(y));
        points.push_back(engine::Value(p));
    }
    engine::ValueMap dict;
    // The fractions are there to show that the position is cut to whole numbers: 50.7 becomes 50,
    // not 51.
    dict.set("x", engine::Value(50.7));
    dict.set("y", engine::Value(60.2));
    dict.set("points", engine::Value(points));
    for (const auto& [key, value] : extra) dict.set(key, value);
    return dict;
}

TEST_F(ObjectWorld, WallOutlineBodyAndPaint) {
    Wall* wall = add(Wall::create(), 1);
    wall->setWallInfo(wallDict({}));
    EXPECT_EQ(wall->getPosition(), Vec2(50, 60 + 182));
    const std::vector<Vec2> vecs = wall->getVecs();
    ASSERT_EQ(vecs.size(), 4u);
    // TMX counts y downwards and the scene upwards, so the corner (100, 100) lies at 50 + 100 and
    // 242 - 100.
    EXPECT_EQ(vecs[2], Vec2(150, 242 - 100));
    ASSERT_NE(wall->getPhysicsBody(), nullptr);
    EXPECT_EQ(wall->getPhysicsBody()->getCategoryBitmask(), 128);
    EXPECT_FALSE(wall->getPhysicsBody()->isDynamic());
    EXPECT_FLOAT_EQ(wall->getAlpha(), 255);
    EXPECT_EQ(wall->getMoveId(), 0);
    // A still wall is painted by the scene, not by itself.
    EXPECT_EQ(wall->getChildrenCount(), 0u);
}

TEST_F(ObjectWorld, SeeThroughWallTakesTheMeshMasks) {
    Wall* wall = add(Wall::create(), 1);
    wall->setWallInfo(wallDict({{"isMesh", engine::Value(true)}}));
    EXPECT_FLOAT_EQ(wall->getAlpha(), 100);
    // Built just to read its masks, so the test follows the shape file instead of repeating
    // numbers from it.
    engine::PhysicsBody* mesh = PhysicsShapeCache::getInstance()->createBodyWithName("Mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(wall->getPhysicsBody()->getCategoryBitmask(), mesh->getCategoryBitmask());
    EXPECT_EQ(wall->getPhysicsBody()->getCollisionBitmask(), mesh->getCollisionBitmask());
}

// The default limit 20 keeps it at the marker for 20 − 3 + 0.3 = 17.3 s after its 3 s move.
TEST_F(ObjectWorld, MovingWallWithDefaultsGlidesInThreeSecondsAndWaitsSeventeenPointThree) {
    Wall* wall = add(Wall::create(), 1);
    wall->setWallInfo(wallDict({{"before", engine::Value(2)}, {"back", engine::Value(1.0)}}));
    EXPECT_EQ(wall->getMoveId(), 2);
    EXPECT_EQ(wall->getTime(), 3);
    EXPECT_FLOAT_EQ(wall->getLimit(), 20);
    EXPECT_EQ(wall->getEventId(), 0);
    EXPECT_EQ(wall->getChildrenCount(), 1u);  // its own paint moves with it
    // The wall starts at (50, 242), so the glide is level and 300 units long.
    wall->setAfterPos(Vec2(350, 242));
    wall->runEvent();
    harness.advanceSeconds(3);
    EXPECT_NEAR(wall->getPositionX(), 350, 3);
    // The return starts at 3 + 17.3 = 20.3 s, so at 20.25 s the wall must still be at the target.
    harness.advanceSeconds(17.25);  // 20.25 s
    EXPECT_NEAR(wall->getPositionX(), 350, 3);
    harness.advanceSeconds(0.55);  // 20.8 s: half-way back
    // The return takes 1 s, so 0.5 s into it the wall is midway between 350 and 50. At 300 units a
    // second the tolerance of 6 is again 0.02 s.
    EXPECT_NEAR(wall->getPositionX(), 200, 6);
}

// Without "before" the wall is a still one, and its event and loop entries are ignored even though
// they are present.
TEST_F(ObjectWorld, WallMotionSettingsAreReadOnlyWithBefore) {
    Wall* still = Wall::create();
    still->setWallInfo(wallDict({{"event", engine::Value(3)}, {"loop", engine::Value(true)}}));
    EXPECT_EQ(still->getEventId(), 0);
    EXPECT_FALSE(still->getIsLoop());
    Wall* moving = Wall::create();
    moving->setWallInfo(wallDict({{"before", engine::Value(1)}, {"event", engine::Value(3)},
                                  {"loop", engine::Value(true)}, {"time", engine::Value(5)}}));
    EXPECT_EQ(moving->getEventId(), 3);
    EXPECT_TRUE(moving->getIsLoop());
    EXPECT_EQ(moving->getTime(), 5);
}

}  // namespace
