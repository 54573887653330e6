// Each gimmick on its own: placement from its stage object, layouts and bodies, and the timing of
// its reaction (box, switch, gear, star, bomb, fire, puffer fish).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Explode.h"
#include "gameplay/Fire.h"
#include "gameplay/Fugu.h"
#include "gameplay/Gear.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "GimmickTestSupport.h"

using namespace engine;
using gimmicktest::GimmickWorld;
using gimmicktest::Props;
using gimmicktest::stageDict;
using gimmicktest::text;

namespace {

// --- placement ---------------------------------------------------------------------------------

struct PlacementCase {
    const char* kind;
    // Builds the object and applies the dictionary, so one table can hold gimmicks of different
    // classes.
    std::function<GameObject*(const ValueMap&)> make;
    // Added to the stage position after the 182 units that lift everything above the stage bottom.
    Vec2 offset;
    Category category;
};

// Wraps a gimmick's two-step set-up, create() and then setObjInfo(), in a function that returns
// the common base pointer. A failed create() comes back as null instead of being dereferenced, and
// the test's ASSERT_NE reports it.
template <class T>
std::function<GameObject*(const ValueMap&)> maker() {
    return [](const ValueMap& dict) -> GameObject* {
        T* object = T::create();
        if (object) object->setObjInfo(dict);
        return object;
    };
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one GimmickWorld already derives from.
class Placement : public GimmickWorld, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, StandsAtItsOffsetAboveTheStageBottomWithItsNumberInTheBodyTag) {
    const PlacementCase& c = GetParam();
    // Object 7 is placed at (100, 200) with motion group 3. For the box, whose offset is (-16,
    // 16), the expected position is x = 100 - 16 = 84 and y = 200 + 182 + 16 = 398.
    GameObject* object = c.make(stageDict(100, 200, 7, {{"after", Value(3)}}));
    ASSERT_NE(object, nullptr);
    add(object);
    EXPECT_EQ(object->getPosition(), Vec2(100, 200 + 182) + c.offset) << c.kind;
    EXPECT_EQ(object->getTiledId(), 7);
    ASSERT_NE(object->getPhysicsBody(), nullptr) << c.kind;
    // The body tag repeats the stage number, so code that holds just a body can tell which object
    // it belongs to.
    EXPECT_EQ(object->getPhysicsBody()->getTag(), 7);
    EXPECT_EQ(object->getMoveId(), 3);
    EXPECT_EQ(object->getCategory(), c.category);
    EXPECT_EQ(object->getPhysicsBody()->getCategoryBitmask(), categoryBits(c.category)) << c.kind;

    // A second object without "after" shows that 0 stands for no group. It is not added to the
    // stage, because its dictionary alone decides the value.
    GameObject* still = c.make(stageDict(0, 0, 8));
    EXPECT_EQ(still->getMoveId(), 0) << c.kind << ": no \"after\", no motion group";
}

// With fuguNormal 2 the fish is 64 wide, so its offset 32 − 64/2 is 0 on both axes.
INSTANTIATE_TEST_SUITE_P(Kinds, Placement,
                         ::testing::Values(PlacementCase{"Box", maker<Box>(), {-16, 16}, Category::Box},
                                           PlacementCase{"Toggle", maker<Toggle>(), {-16, -6}, Category::Toggle},
                                           PlacementCase{"Gear", maker<Gear>(), {-48, 16}, Category::Gear},
                                           PlacementCase{"Star", maker<Star>(), {-32, 0}, Category::Star},
                                           PlacementCase{"Bomb", maker<Bomb>(), {-64, 32}, Category::Bomb},
                                           PlacementCase{"Fire", maker<Fire>(), {0, 32}, Category::Fire},
                                           PlacementCase{"Fugu", maker<Fugu>(), {0, 0}, Category::Fugu}),
                         [](const auto& test) { return std::string(test.param.kind); });

// --- shipped content ---------------------------------------------------------------------------

struct ContentCase {
    const char* csb;
    std::vector<const char*> nodes;
    std::vector<const char*> animations;
};

class ShippedContent : public GimmickWorld, public ::testing::WithParamInterface<ContentCase> {};

// Loads each layout without its gimmick, so a renamed node or animation is reported by name here
// instead of showing up as a gimmick that fails to react. Empty lists are allowed: for the fire
// layout it is enough that the node tree and the timeline load.
TEST_P(ShippedContent, LayoutHasEveryNodeAndAnimationTheGimmickAsksFor) {
    const ContentCase& c = GetParam();
    Node* root = CSLoader::createNode(c.csb);
    ASSERT_NE(root, nullptr) << c.csb;
    for (const char* name : c.nodes) EXPECT_NE(root->getChildByName(std::string("//") + name), nullptr) << c.csb << " " << name;
    ActionTimeline* timeline = CSLoader::createTimeline(c.csb);
    ASSERT_NE(timeline, nullptr) << c.csb;
    for (const char* name : c.animations) EXPECT_TRUE(timeline->IsAnimationInfoExists(name)) << c.csb << " " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShippedContent,
    ::testing::Values(ContentCase{"res/gimmick_03.csb", {"danboru"}, {"danboru_anim"}},
                      ContentCase{"res/gimmick_04.csb", {"danboru"}, {"danboru_anim"}},
                      ContentCase{"res/gimmick_05.csb", {"danboru"}, {"danboru_anim"}},
                      ContentCase{"res/gimimick_swich.csb", {"gimmick_swich_mov_2", "gimmick_swich_1"}, {}},
                      ContentCase{"res/gimmick_01.csb", {"gimmick_01_1"}, {}},
                      ContentCase{"res/Item.csb", {"Particle_1"}, {"wait", "out"}},
                      ContentCase{"res/gimimick_bom.csb", {}, {"bom_anim", "bom_out"}},
                      ContentCase{"res/gimmick_fire.csb", {}, {}},
                      ContentCase{"res/item_hugu.csb", {"item_hugu_1"}, {"puff", "calm"}}));

// --- box ---------------------------------------------------------------------------------------

struct BoxTypeCase {
    const char* boxType;  // "" = property absent
    int type;
    const char* csb;
};

class BoxTypes : public GimmickWorld, public ::testing::WithParamInterface<BoxTypeCase> {};

// Orange, Apple and Grape give types 3, 4 and 5, and the type number also appears in the layout's
// file name. An unknown fruit such as Melon and a missing property both fall back to type 3.
TEST_P(BoxTypes, FruitPicksTheCrateLayout) {
    const BoxTypeCase& c = GetParam();
    Props props;
    // An empty string starts with its terminator, so the property is left out of the dictionary
    // altogether rather than passed as empty text.
    if (*c.boxType) props.push_back({"boxType", text(c.boxType)});
    Box* box = add(Box::create());
    box->setObjInfo(stageDict(0, 0, 1, props));
    EXPECT_EQ(box->getBoxType(), c.type);
    EXPECT_EQ(box->getCsbPath(), c.csb);
    EXPECT_NE(box->getChildByName("//danboru"), nullptr) << "the crate layout was built";
}

INSTANTIATE_TEST_SUITE_P(Fruits, BoxTypes,
                         ::testing::Values(BoxTypeCase{"Orange", 3, "res/gimmick_03.csb"},
                                           BoxTypeCase{"Apple", 4, "res/gimmick_04.csb"},
                                           BoxTypeCase{"Grape", 5, "res/gimmick_05.csb"},
                                           BoxTypeCase{"Melon", 3, "res/gimmick_03.csb"},
                                           BoxTypeCase{"", 3, "res/gimmick_03.csb"}));

class BoxTest : public GimmickWorld {};

// The second hit comes 20 frames into a 38-frame animation. Without a restart the box would vanish
// 18 frames later; being still visible and solid after 37 more frames proves that the count began
// again, and the 38th frame hides it and disables its body.
TEST_F(BoxTest, OpensAndVanishesWhenTheAnimationEndsAndAHitBeforeThatRestartsIt) {
    Box* box = add(Box::create());
    box->setObjInfo(stageDict(300, 300, 2));
    harness.advanceFrames(2);
    box->onHit();
    harness.advanceFrames(20);
    box->onHit();  // restarts "danboru_anim" (10–48: 38 frames)
    harness.advanceFrames(37);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->getPhysicsBody()->isEnabled());
    harness.advanceFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
}

// --- switch ------------------------------------------------------------------------------------

class ToggleTest : public GimmickWorld {
protected:
    // Builds switch 4, which triggers event 5, with the given limit in seconds, and lets one frame
    // pass so that it is running in the scene before a test hits it.
    Toggle* makeToggle(float limit) {
        Toggle* toggle = add(Toggle::create());
        toggle->setObjInfo(stageDict(200, 200, 4, {{"trigger", Value(5)}, {"limit", Value(double(limit))}}));
        harness.advanceFrames(1);
        return toggle;
    }
    // The lever is a node inside the layout; it is this node that swings, so the tests read its
    // rotation and not that of the switch.
    Node* lever(Toggle* toggle) { return toggle->getChildByName("//gimmick_swich_mov_2"); }
};

TEST_F(ToggleTest, StartsWithZeroMotionTimesAndItsBodyAboveTheDomeFoot) {
    Toggle* toggle = makeToggle(0);
    EXPECT_EQ(toggle->getTriggerId(), 5);
    // Both times read zero although the dictionary sets neither of them.
    EXPECT_FLOAT_EQ(toggle->getTime(), 0);
    EXPECT_FLOAT_EQ(toggle->getBack(), 0);
    EXPECT_EQ(toggle->getPhysicsBody()->getPositionOffset(), Vec2(0, 19));
    ASSERT_NE(lever(toggle), nullptr);
}

TEST_F(ToggleTest, LimitZeroIsOneShot) {
    Toggle* toggle = makeToggle(0);
    // The force has to be set before onHit(), because the sign of its x part decides which way the
    // lever falls: 300 gives 90 degrees, and -300 in the next test gives -90.
    toggle->setForce({300, 40});
    toggle->onHit();
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(lever(toggle)->getRotation(), 90);
    // With a limit of 2 the whole cycle takes 2.5 seconds, so five more seconds would reveal a
    // lever that comes back. The body has to stay disabled too, or the switch could be hit again.
    harness.advanceSeconds(5);
    EXPECT_FLOAT_EQ(lever(toggle)->getRotation(), 90);
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
}

// Follows one full cycle by its time since the hit: fully down at 0.5 s, half-way back at 0.5 +
// 1.8 = 2.3 s and upright at 2.5 s. The body stays disabled during the way back and is enabled
// when the sequence ends, so a half-raised lever cannot be hit.
TEST_F(ToggleTest, LimitTwoFallsTheWayTheArrowFlewAndIsBackAfterTwoAndAHalfSeconds) {
    Toggle* toggle = makeToggle(2);
    toggle->setForce({-300, 40});
    toggle->onHit();
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(lever(toggle)->getRotation(), -90);
    harness.advanceSeconds(1.8);
    EXPECT_NEAR(lever(toggle)->getRotation(), -45, 0.01);
    harness.advanceFrames(10);  // 2.4667 s: on its way back
    EXPECT_LT(lever(toggle)->getRotation(), -1);
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
    harness.advanceFrames(3);  // 2.5 s and the frame that ends the sequence
    EXPECT_FLOAT_EQ(lever(toggle)->getRotation(), 0);
    EXPECT_TRUE(toggle->getPhysicsBody()->isEnabled());

    // Ready again: a hit from the left swings it the other way.
    toggle->setForce({200, 0});
    // The first swing went to -90, so +90 here shows that the new force replaced the old one and
    // that the switch accepts a second hit.
    toggle->onHit();
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(lever(toggle)->getRotation(), 90);
}

// --- gear --------------------------------------------------------------------------------------

class GearTest : public GimmickWorld {};

// A speed of 5 means five seconds for a turn, or 360 / 5 = 72 degrees a second. After 5 s the gear
// has made one turn, and after 7.5 s it stands at 540 degrees, which is 180 past a full turn.
TEST_F(GearTest, TurnsOnceEverySpeedSecondsFromTheStart) {
    Gear* gear = add(Gear::create());
    gear->setObjInfo(stageDict(0, 0, 3, {{"speed", Value(5)}}));
    EXPECT_FLOAT_EQ(gear->getSpeed(), 5);
    harness.advanceSeconds(1);
    EXPECT_NEAR(gear->getRotation(), 72, 0.01);
    harness.advanceSeconds(4);
    // Folding with fmod makes the check independent of whether the angle runs on past 360 or
    // wraps.
    EXPECT_NEAR(std::fmod(gear->getRotation(), 360.0f), 0, 0.01);
    harness.advanceSeconds(2.5);
    EXPECT_NEAR(std::fmod(gear->getRotation(), 360.0f), 180, 0.01);
}

TEST_F(GearTest, WithAnEventItWaitsForItsSwitch) {
    Gear* gear = add(Gear::create());
    gear->setObjInfo(stageDict(0, 0, 3, {{"event", Value(2)}}));
    EXPECT_EQ(gear->getEventId(), 2);
    harness.advanceSeconds(1);
    EXPECT_FLOAT_EQ(gear->getRotation(), 0);
    gear->runEvent();
    // The second spent waiting must not count: 2.5 s at 36 degrees a second is 90, while a gear
    // turning from the start would stand at 126.
    harness.advanceSeconds(2.5);
    EXPECT_NEAR(gear->getRotation(), 90, 0.01) << "default speed: a turn in 10 s";
}

TEST_F(GearTest, ASpeedOfZeroIsIgnoredWithALogLine) {
    // Capturing has to begin before setObjInfo(), which writes the line that is counted below.
    testsupport::LogCapture log;
    Gear* gear = add(Gear::create());
    gear->setObjInfo(stageDict(0, 0, 3, {{"speed", Value(0)}}));
    EXPECT_FLOAT_EQ(gear->getSpeed(), 10);
    EXPECT_EQ(log.count("speed 0 ignored"), 1u);
    harness.advanceSeconds(1);
    // The default of 10 seconds a turn stays in force, so one second gives 360 / 10 = 36 degrees.
    EXPECT_NEAR(gear->getRotation(), 36, 0.01);
}

// --- star --------------------------------------------------------------------------------------

class StarTest : public GimmickWorld {};

// Two animations follow each other: "wait" repeats until the hit, then "out" plays once for 96 -
// 70 = 26 frames. The particle burst is silent until the hit, and the star with its body goes on
// the 26th frame, not at the hit.
TEST_F(StarTest, WaitsInALoopThenBurstsAndVanishesAtTheEndOfOut) {
    Star* star = add(Star::create());
    star->setObjInfo(stageDict(0, 0, 6));
    // The cast gives null for a missing node as well as for one that is no particle system, so the
    // assertion covers both.
    auto* burst = dynamic_cast<ParticleSystem*>(star->getChildByName("//Particle_1"));
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->isActive());
    harness.advanceSeconds(1.5);  // past the 60-frame "wait" round: it loops
    EXPECT_TRUE(star->isVisible());

    star->onHit();
    EXPECT_TRUE(burst->isActive());
    harness.advanceFrames(25);
    EXPECT_TRUE(star->getPhysicsBody()->isEnabled()) << "still gives the power while \"out\" plays";
    harness.advanceFrames(1);  // "out" is 70–96
    EXPECT_FALSE(star->isVisible());
    EXPECT_FALSE(star->getPhysicsBody()->isEnabled());
}

// --- bomb --------------------------------------------------------------------------------------

class BombTest : public GimmickWorld {
protected:
    // With the bomb's offset of (-64, 32) this stands at (336, 614), a position the motion test
    // relies on.
    Bomb* makeBomb(int id) {
        Bomb* bomb = add(Bomb::create());
        bomb->setObjInfo(stageDict(400, 400, id));
        return bomb;
    }
    // Counts the particle systems that are direct children of the stage. Those inside a bomb's own
    // layout are not included, so each explosion shows up as one.
    size_t heartBursts() const {
        size_t n = 0;
        for (Node* child : stage->getChildren()) n += dynamic_cast<ParticleSystem*>(child) ? 1 : 0;
        return n;
    }
};

TEST_F(BombTest, IdleWaitsComeFromAFreshlySeededMersenneTwister) {
    // An exact list can be compared only because the waits repeat from run to run. The first, 2
    // seconds, is the moment that the idle-wobble test below aims for.
    EXPECT_EQ(Bomb::idleWaits(), (std::vector<float>{2, 4, 4}));
}

// The blast exists from the start as a child of the bomb, centred on it, but has no body. A body
// present this early could touch neighbours before anything explodes, so other tests take a null
// body as the sign that the bomb has not gone off.
TEST_F(BombTest, TheBlastIsANamedObjectInTheLayoutWithoutABodyUntilTheBombGoesOff) {
    Bomb* bomb = makeBomb(9);
    Explode* blast = bomb->getBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getName(), "explode");
    EXPECT_EQ(bomb->getChildByName("//explode"), blast);
    EXPECT_EQ(blast->getCategory(), Category::Explode);
    EXPECT_EQ(blast->getPosition(), Vec2());
    EXPECT_EQ(blast->getPhysicsBody(), nullptr);
    EXPECT_FLOAT_EQ(bomb->getRadius(), 300);
}

TEST_F(BombTest, FirstOfAChainExplodesAtOnceWithABlastThatNoArrowIdMatches) {
    Bomb* bomb = makeBomb(9);
    harness.advanceFrames(1);
    // Marking the bomb as first must come before onHit(); without the mark the hit only starts the
    // 0.3 second wait.
    bomb->setIsFirst(true);
    bomb->onHit();
    PhysicsBody* blast = bomb->getBlast()->getPhysicsBody();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getTag(), GameObject::kBlastTag);
    EXPECT_LT(blast->getTag(), 0) << "arrow ids start at 0";
    EXPECT_TRUE(blast->isDynamic()) << "a blast must meet the fixed bodies of the stage";
    EXPECT_FALSE(blast->isGravityEnabled());
    auto* circle = dynamic_cast<PhysicsShapeCircle*>(blast->getFirstShape());
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->getRadius(), 300);
    EXPECT_FLOAT_EQ(circle->getDensity(), 0.1f);
    // The masks are compared with the first fixture of the shipped "Explode" definition rather
    // than with literals, so they may change in the data without touching this test. Radius and
    // density are fixed numbers here.
    const auto& def = *PhysicsShapeCache::getInstance()->getBodyDef("Explode")->fixtures[0];
    EXPECT_EQ(blast->getCategoryBitmask(), def.categoryMask);
    EXPECT_EQ(blast->getCollisionBitmask(), def.collisionMask);
    EXPECT_EQ(blast->getContactTestBitmask(), def.contactTestMask);
    EXPECT_EQ(played("se_hit_bom"), 1u);
    EXPECT_EQ(heartBursts(), 1u);
}

// At 60 frames a second 0.3 s is 18 frames. After 17 there is neither body nor sound; the 18th
// brings both, which pins the delay to the frame.
TEST_F(BombTest, ReachedByABlastItWaitsThreeTenthsOfASecond) {
    Bomb* bomb = makeBomb(9);
    harness.advanceFrames(1);
    bomb->onHit();
    harness.advanceFrames(17);
    EXPECT_EQ(bomb->getBlast()->getPhysicsBody(), nullptr);
    EXPECT_EQ(played("se_hit_bom"), 0u);
    harness.advanceFrames(1);
    EXPECT_NE(bomb->getBlast()->getPhysicsBody(), nullptr);
    EXPECT_EQ(played("se_hit_bom"), 1u);
}

// Later hits must neither explode again nor restart "bom_out". Five frames pass before the extra
// hits and 36 after, 41 of the 42, so the bomb is still there; one more frame hides it. A restart
// at the extra hits would keep it visible for another five.
TEST_F(BombTest, HitTwiceExplodesOnceAndIsGoneWhenBomOutEnds) {
    Bomb* bomb = makeBomb(9);
    harness.advanceFrames(1);
    bomb->setIsFirst(true);
    bomb->onHit();
    harness.advanceFrames(5);
    bomb->onHit();
    bomb->onHit();
    EXPECT_EQ(played("se_hit_bom"), 1u);
    EXPECT_EQ(heartBursts(), 1u);
    harness.advanceFrames(36);  // "bom_out" is 50–92: 42 frames after the explosion
    EXPECT_TRUE(bomb->isVisible());
    EXPECT_TRUE(bomb->getBlast()->getPhysicsBody()->isEnabled());
    harness.advanceFrames(1);
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_FALSE(bomb->getPhysicsBody()->isEnabled());
    // The blast body is disabled rather than removed, so it can still be read through getBlast()
    // after the end.
    EXPECT_FALSE(bomb->getBlast()->getPhysicsBody()->isEnabled());
    EXPECT_EQ(played("se_hit_bom"), 1u);
}

TEST_F(BombTest, AnExplosionDuringAnIdleWobbleStillEnds) {
    // Lit 1.9 s in: the idle loop would start its next wobble at 2 s, in the middle of "bom_out".
    Bomb* bomb = makeBomb(9);
    harness.advanceSeconds(1.9);
    bomb->setIsFirst(true);
    bomb->onHit();
    // "bom_out" takes 42 frames, or 0.7 s, and should end at 2.6 s; this wait runs until 2.9 s. A
    // wobble starting at 2 s would replace it after 0.1 s, and the step that hides the bomb would
    // never come.
    harness.advanceSeconds(1);
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_FALSE(bomb->getBlast()->getPhysicsBody()->isEnabled());
}

TEST_F(BombTest, LightingStopsItsScriptedMotion) {
    Bomb* bomb = makeBomb(9);
    // The height 400 + 182 + 32 is the one the bomb already has, so the motion runs level from x =
    // 336 towards 800.
    bomb->setAfterPos({800, 400 + 182 + 32});
    bomb->runEvent();
    harness.advanceSeconds(1);
    // Taken as a copy just before lighting, since the live position is compared with it a second
    // later.
    const Vec2 at = bomb->getPosition();
    bomb->setIsFirst(true);
    bomb->onHit();
    harness.advanceSeconds(1);
    EXPECT_EQ(bomb->getPosition(), at);
}

// --- fire --------------------------------------------------------------------------------------

struct FloorCase {
    const char* floor;  // "" = property absent
    float rotation;
};

class FireFloors : public GimmickWorld, public ::testing::WithParamInterface<FloorCase> {};

// The flame turns in quarter steps to suit its surface, with "down" as the unturned state. An
// unknown word and a missing property both leave it at 0.
TEST_P(FireFloors, TurnsToItsFloor) {
    Props props;
    if (*GetParam().floor) props.push_back({"floor", text(GetParam().floor)});
    Fire* fire = add(Fire::create());
    fire->setObjInfo(stageDict(0, 0, 1, props));
    EXPECT_FLOAT_EQ(fire->getRotation(), GetParam().rotation);
}

INSTANTIATE_TEST_SUITE_P(Floors, FireFloors,
                         ::testing::Values(FloorCase{"left", 90}, FloorCase{"right", -90}, FloorCase{"up", 180},
                                           FloorCase{"down", 0}, FloorCase{"", 0}, FloorCase{"sideways", 0}));

// --- puffer fish -------------------------------------------------------------------------------

class FuguTest : public GimmickWorld {
protected:
    // The visible width is the picture's own width times the fish's scale: at scale 0.5 a 128-wide
    // picture measures 64.
    float width(Fugu* fugu) const {
        return fugu->getScale() * fugu->getChildByName("//item_hugu_1")->getContentSize().width;
    }
    // Returns the texture itself, so that comparing two pointers tells which picture is showing
    // without looking at pixels.
    Texture2D* picture(Fugu* fugu) const {
        return dynamic_cast<Sprite*>(fugu->getChildByName("//item_hugu_1"))->getTexture();
    }
};

// A cell is 32 units wide, so the parameters 2 and 4 give 64 and 128. No stage object is applied,
// which shows that create() alone reads the sizes.
TEST_F(FuguTest, SizesComeFromTheParametersInCells) {
    Fugu* fugu = add(Fugu::create());
    EXPECT_FLOAT_EQ(fugu->getNormalSize(), 64);
    EXPECT_FLOAT_EQ(fugu->getBigSize(), 128);
    EXPECT_FLOAT_EQ(fugu->getFishScale(), 0.5f);
    EXPECT_FLOAT_EQ(width(fugu), 64);
}

// Samples one puff at three times after the hit: fully swollen at 1 s, still swollen at 2.5 s and
// back to normal by 3.5 s. Width, picture and body radius are checked separately, since each could
// fail to follow the others.
TEST_F(FuguTest, PuffsTo128ShakingShowsTheSwollenPictureAndShrinksBack) {
    Fugu* fugu = add(Fugu::create());
    fugu->setObjInfo(stageDict(300, 300, 5));
    harness.advanceFrames(1);
    Texture2D* normal = picture(fugu);
    auto* circle = dynamic_cast<PhysicsShapeCircle*>(fugu->getPhysicsBody()->getFirstShape());
    ASSERT_NE(circle, nullptr);
    // Kept as a number because the same shape is scaled in place; going from 64 to 128 wide must
    // double it.
    const float normalRadius = circle->getScaledRadius();

    fugu->onHit();
    harness.advanceSeconds(1);
    EXPECT_NEAR(width(fugu), 128, 0.01);
    EXPECT_NE(picture(fugu), normal) << "the swollen picture shows";
    EXPECT_NEAR(circle->getScaledRadius(), 2 * normalRadius, 0.01) << "its body grew with it";
    harness.advanceSeconds(1.5);
    EXPECT_NEAR(width(fugu), 128, 0.01);
    EXPECT_NE(fugu->getChildByName("item_hugu"), nullptr);
    harness.advanceSeconds(1);  // 3.5 s: back to normal
    EXPECT_NEAR(width(fugu), 64, 0.01);
    EXPECT_EQ(picture(fugu), normal);
    // The shake moves this inner node, so it has to finish at the origin or the picture would
    // drift from the fish with every puff.
    EXPECT_EQ(fugu->getChildByName("item_hugu")->getPosition(), Vec2()) << "the shake leaves no offset";
}

TEST_F(FuguTest, WithoutParametersTheFishKeepsItsDefaultSizesAndSaysSo) {
    // Removes the two values that the fixture's SetUp stored, and must come before create(), which
    // reads them.
    GameManager::sharedGameManager()->editMaster().parameters.clear();
    testsupport::LogCapture log;
    Fugu* fugu = add(Fugu::create());
    EXPECT_FLOAT_EQ(fugu->getNormalSize(), 128);
    EXPECT_FLOAT_EQ(fugu->getBigSize(), 128);
    // Both default sizes equal the picture's own width, so the fish is drawn at scale 1.
    EXPECT_FLOAT_EQ(width(fugu), 128);
    EXPECT_EQ(log.count("fuguNormal"), 1u);
}

}  // namespace
