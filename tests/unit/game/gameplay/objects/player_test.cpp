// The bow: aiming, the shot sequence, arrow ids, the count-down bubble and the loss check.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "gameplay/Arrow.h"
#include "gameplay/PlayerObject.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Drives a bow on a small stage and checks its aiming pose, launch timing, arrow ids, count-down
// bubble, pausing and loss callback. Aiming goes through playBodyAnim, which takes an angle and a
// pull power; shooting goes through shotArrow, after which the tests step the harness by frames
// and look at the bow's parts or fetch the arrow by id. Tutorial progress lives in the shared
// GameManager and decides whether a shot uses up an arrow, so tests that need the count to fall
// call setTutorialDone() before shooting.
class PlayerWorld : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        player = add(PlayerObject::create(), 4);
        // Well inside the limits that the off-screen test probes, so the loss check depends on
        // arrows alone until a test moves the player.
        player->setPosition(200, 600);
    }
    // Adds the search prefix so that tests pass bare names. The search starts at the csb node,
    // while gauge() starts at the player itself.
    engine::Node* part(const char* name) const { return player->getCsb()->getChildByName(std::string("//") + name); }
    // The cast yields null when the node found is not a Sprite. The start-state test asserts that
    // it is not null; the aiming test dereferences it directly.
    engine::Sprite* gauge() const { return dynamic_cast<engine::Sprite*>(player->getChildByName("//power")); }
    void setTutorialDone() { GameManager::sharedGameManager()->setTutorialProgress(kTutorialDone); }
    // The bubble test compares textures by pointer, which relies on the cache giving the same
    // texture for the same path.
    engine::Texture2D* picture(const std::string& file) { return engine::TextureCache::getInstance().addImage(file); }

    PlayerObject* player = nullptr;
};

TEST_F(PlayerWorld, StartsReadyWithTheDefaultArrowsAndABodyFrozenInPlace) {
    EXPECT_TRUE(player->getIsEnableShot());
    EXPECT_EQ(player->getArrowCount(), 5);
    EXPECT_EQ(player->getCategory(), Category::Player);
    ASSERT_NE(player->getPhysicsBody(), nullptr);
    EXPECT_FLOAT_EQ(player->getPhysicsBody()->getVelocityLimit(), 0);
    EXPECT_EQ(player->getPhysicsBody()->getPositionOffset(), Vec2(0, 96));
    ASSERT_NE(player->getCsb(), nullptr);
    EXPECT_FLOAT_EQ(player->getCsb()->getScale(), 0.25f);
    ASSERT_NE(gauge(), nullptr);
    EXPECT_FLOAT_EQ(gauge()->getScaleX(), 0);
}

// The third stageDict argument is the id, which must reach both the object and its body's tag.
TEST_F(PlayerWorld, StageInfoSetsArrowsTagAndMotionGroup) {
    player->setPlayerInfo(stageDict(0, 0, 7, {{"arrow", engine::Value(9)}, {"after", engine::Value(2)}}));
    EXPECT_EQ(player->getArrowCount(), 9);
    EXPECT_EQ(player->getInitialArrowCount(), 9);
    EXPECT_EQ(player->getTiledId(), 7);
    EXPECT_EQ(player->getPhysicsBody()->getTag(), 7);
    EXPECT_EQ(player->getMoveId(), 2);
    // The second dictionary has neither "arrow" nor "after". The two keys differ when absent: the
    // arrow count is kept, but the motion group falls back to 0.
    player->setPlayerInfo(stageDict(0, 0, 7));
    EXPECT_EQ(player->getArrowCount(), 9);  // no "arrow": the count stays
    EXPECT_EQ(player->getMoveId(), 0);
}

// The first two fields are the input to playBodyAnim; the rest are the pose and effects expected
// from that one call.
struct AimCase {
    float angle, power;
    float skewY, rotation, gaugeScale;
    bool red, sounds, shakes;
};

// The gauge shows power / 380 from 150 up, so 200 gives about 0.53. Powers 378 and 379 bracket the
// change to red. Past 90 degrees either way the base is mirrored and the rotation becomes 180 -
// angle: 120 gives 60 and -100 gives 280, while exactly -90 stays unflipped.
const AimCase kAimCases[] = {
    {30, 200, 0, 30, 200 / 380.f, false, true, true},
    {120, 380, 180, 60, 1, true, true, true},       // beyond +90: flipped and mirrored
    {-100, 379, 180, 280, 379 / 380.f, true, true, true},
    {-90, 378, 0, -90, 378 / 380.f, false, true, true},
    {45, 149, 0, 45, 0, false, false, false},        // below 150: no gauge, sound or shake
    {0, 0, 0, 0, 0, false, false, false},
};

class Aiming : public PlayerWorld, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aiming, TurnsDrawsAndGauges) {
    const AimCase& c = GetParam();
    player->playBodyAnim(0, 0);  // a drag starts relaxed: the pull sound may start from here
    // Drops whatever was played before, so the count below covers only the call under test.
    audio->clear();
    player->playBodyAnim(c.angle, c.power);
    // Only the base is mirrored; the head and both arrow sets take the corrected rotation instead.
    EXPECT_FLOAT_EQ(part("base")->getRotationSkewY(), c.skewY);
    for (const char* name : {"head", "arrowset_01", "arrowset_02"}) EXPECT_FLOAT_EQ(part(name)->getRotation(), c.rotation) << name;
    // The hand moves back by a fifth of the power: 380 puts it at -76.
    EXPECT_EQ(part("righthand")->getPosition(), Vec2(-c.power * 0.2f, 0));
    // The string stretches linearly with power, from 1 at rest to 2.2 at 380.
    EXPECT_FLOAT_EQ(part("string")->getScaleX(), 1 + c.power / 380 * 1.2f);
    EXPECT_FLOAT_EQ(gauge()->getScaleX(), c.gaugeScale);
    EXPECT_EQ(gauge()->getColor() == engine::Color3B(255, 0, 0), c.red);
    EXPECT_EQ(played("se_pull"), c.sounds ? 1u : 0u);
    EXPECT_EQ(player->getCsb()->getActionByTag(PlayerObject::kShakeTag) != nullptr, c.shakes);
}

INSTANTIATE_TEST_SUITE_P(Cases, Aiming, ::testing::ValuesIn(kAimCases));

TEST_F(PlayerWorld, PullSoundStartsOnceAndShakeStopsOnRelease) {
    player->playBodyAnim(0, 0);
    // All three powers are above the 150 threshold, so only the memory of an already running pull
    // keeps the sound from playing three times.
    for (float power : {200.f, 250.f, 300.f}) player->playBodyAnim(10, power);
    EXPECT_EQ(played("se_pull"), 1u);
    EXPECT_FALSE(player->getIsEnablePlayLoopSE());
    // Lets the shake run for a while, so that the return to the origin checked below has something
    // to undo.
    harness.advanceFrames(5);
    player->playBodyAnim(0, 0);
    EXPECT_TRUE(player->getIsEnablePlayLoopSE());
    EXPECT_EQ(player->getCsb()->getActionByTag(PlayerObject::kShakeTag), nullptr);
    EXPECT_EQ(player->getCsb()->getPosition(), Vec2());
}

// Samples the sideways offset after each of 30 frames at power 380. The largest must lie between 1
// and 9, and the height must not change.
TEST_F(PlayerWorld, ShakeStaysWithinThePowerShare) {
    player->playBodyAnim(0, 0);
    player->playBodyAnim(10, 380);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        harness.advanceFrames(1);
        EXPECT_FLOAT_EQ(player->getCsb()->getPositionY(), 0);
        widest = std::max(widest, player->getCsb()->getPositionX());
    }
    EXPECT_LE(widest, 9);
    EXPECT_GE(widest, 1);  // it does shake
}

// The count stays at 5 here, so ids cannot be derived from it; they have to follow the shots
// taken.
TEST_F(PlayerWorld, EveryArrowGetsItsOwnIdEvenInTheTutorial) {
    for (int i = 0; i < 3; ++i) {
        player->shotArrow(Vec2(600, 300));
        // Sixty frames outlast the launch sequence, so the bow is ready for the next shot.
        harness.advanceFrames(60);
    }
    EXPECT_EQ(player->getArrowCount(), 5);  // the tutorial keeps the count
    ASSERT_EQ(player->getArrows().size(), 3u);
    for (int id = 0; id < 3; ++id) {
        Arrow* arrow = player->getArrowById(id);
        ASSERT_NE(arrow, nullptr) << id;
        // The id doubles as the body's tag, which is how a contact can be traced back to its
        // arrow.
        EXPECT_EQ(arrow->getPhysicsBody()->getTag(), id);
    }
    EXPECT_NE(player->getArrowById(0), player->getArrowById(1));
    EXPECT_EQ(player->getArrowById(3), nullptr);
    EXPECT_EQ(player->getArrowById(GameObject::kBlastTag), nullptr);
}

TEST_F(PlayerWorld, AfterTheTutorialEachShotUsesAnArrowAndIdsFollowTheCount) {
    setTutorialDone();
    player->shotArrow(Vec2(600, 300));
    EXPECT_EQ(player->getArrowCount(), 4);
    harness.advanceFrames(60);
    player->shotArrow(Vec2(600, 300));
    EXPECT_EQ(player->getArrowCount(), 3);
    EXPECT_NE(player->getArrowById(0), nullptr);
    EXPECT_NE(player->getArrowById(1), nullptr);
    // The first arrow is still on the stage 60 frames after its shot.
    EXPECT_EQ(stage->getChildrenCount(), 3u);  // the player and two arrows
}

// The arrow made ahead of a pull waits outside the stage however long the aim takes: no body in
// the world, its life not running; shot, it flies like one made on the spot, and the next shot
// takes a new one.
TEST_F(PlayerWorld, AnArrowMadeAheadWaitsOutOfPlayUntilShot) {
    // Taken with the player's own body already in the world, so later checks measure the
    // difference from here.
    const size_t bodies = scene->getPhysicsWorld()->getBodies().size();
    player->prepareArrow();
    ASSERT_TRUE(player->hasPreparedArrow());
    // Runs half a second past an arrow's whole life at 60 frames a second. An arrow whose life had
    // started at preparation would have run out by now.
    harness.advanceFrames(static_cast<int>(Arrow::kLife * 60) + 30);
    EXPECT_EQ(scene->getPhysicsWorld()->getBodies().size(), bodies);
    EXPECT_EQ(stage->getChildrenCount(), 1u);  // the player alone
    player->shotArrow(Vec2(900, 0));
    EXPECT_FALSE(player->hasPreparedArrow());
    Arrow* arrow = player->getArrowById(0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), stage);
    // A full life right after the shot shows that the long wait cost nothing.
    EXPECT_FLOAT_EQ(arrow->getLife(), Arrow::kLife);
    harness.advanceFrames(10);
    EXPECT_FALSE(arrow->getIsHit());
    EXPECT_NEAR(arrow->getPhysicsBody()->getVelocity().x, 900, 1);
    EXPECT_EQ(scene->getPhysicsWorld()->getBodies().size(), bodies + 1);
    harness.advanceFrames(60);
    player->shotArrow(Vec2(900, 0));
    ASSERT_NE(player->getArrowById(1), nullptr);
    EXPECT_NE(player->getArrowById(1), arrow);
}

// The arrow leaves with speed 1, still crawls after 3 frames and has the full 900 after 7. Code
// that reads its velocity in those first frames does not see the shot's speed.
TEST_F(PlayerWorld, ArrowStartsSlowlyThenTakesTheFullVelocity) {
    const Vec2 velocity(900, 0);
    player->shotArrow(velocity);
    Arrow* arrow = player->getArrowById(0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPhysicsBody()->getVelocity().length(), 1.0f, 1e-4);
    // The start point lies ahead of the shooting position by 221 at the csb scale of 0.25, which
    // is 55.25. The shot is horizontal, so the whole offset falls on x.
    const Vec2 expected = player->getShootingPos() + Vec2(221 * 0.25f, 0);
    EXPECT_NEAR(arrow->getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(arrow->getPositionY(), expected.y, 1e-3);
    harness.advanceFrames(3);
    EXPECT_LT(arrow->getPhysicsBody()->getVelocity().x, 10);
    harness.advanceFrames(4);
    EXPECT_NEAR(arrow->getPhysicsBody()->getVelocity().x, 900, 1);
    EXPECT_EQ(played("se_shot"), 1u);
}

// Counted from the shot, the checks fall at frames 0, 7, 27 and 42. The two string parts swap
// visibility at the twang and swap back once the bow is ready.
TEST_F(PlayerWorld, ReadyAgainOnlyAfterTheWholeLaunchSequence) {
    player->shotArrow(Vec2(600, 300));
    EXPECT_FALSE(player->getIsEnableShot());
    EXPECT_FALSE(part("arrow_anim")->isVisible());
    harness.advanceFrames(7);  // the arrow's launch frames are over: the string has twanged
    EXPECT_FALSE(part("string")->isVisible());
    EXPECT_TRUE(part("string2")->isVisible());
    harness.advanceFrames(20);  // flight frames done, the follow-through still plays
    EXPECT_FALSE(player->getIsEnableShot());
    harness.advanceFrames(15);
    EXPECT_TRUE(player->getIsEnableShot());
    EXPECT_TRUE(part("arrow_anim")->isVisible());
    EXPECT_TRUE(part("string")->isVisible());
    EXPECT_FALSE(part("string2")->isVisible());
}

TEST_F(PlayerWorld, TheLastArrowLeavesTheBowSpent) {
    setTutorialDone();
    player->setArrowCount(1);
    player->shotArrow(Vec2(600, 300));
    // More than twice the 42 frames after which a bow with arrows left is ready again, so this one
    // is spent rather than still busy.
    harness.advanceFrames(90);
    EXPECT_EQ(player->getArrowCount(), 0);
    EXPECT_FALSE(player->getIsEnableShot());
    EXPECT_FALSE(part("arrow_anim")->isVisible());
}

// Starting from 4, the shots leave 3, 2, 1 and then 0. The picture number is the count after the
// shot, and 0 has no bubble.
TEST_F(PlayerWorld, CountDownBubbleShowsThreeTwoOneAndNothingAfterTheLast) {
    setTutorialDone();
    player->setArrowCount(4);
    // The node keeps this name while its texture changes, so one pointer serves the whole
    // countdown.
    engine::Sprite* bubble = dynamic_cast<engine::Sprite*>(part("com_3"));
    ASSERT_NE(bubble, nullptr);
    for (int left : {3, 2, 1}) {
        player->shotArrow(Vec2(600, 300));
        harness.advanceFrames(10);
        EXPECT_EQ(bubble->getTexture(), picture("res/images/com_" + std::to_string(left) + ".png")) << left;
        EXPECT_TRUE(bubble->isVisible()) << left;
        // Long enough both for the bubble to vanish and for the bow to accept the next shot.
        harness.advanceFrames(90);
        EXPECT_FALSE(bubble->isVisible()) << left;
    }
    player->shotArrow(Vec2(600, 300));
    harness.advanceFrames(10);
    EXPECT_EQ(player->getArrowCount(), 0);
    EXPECT_FALSE(bubble->isVisible());
}

// The callback needs two things at once: no arrows left to shoot and none in flight. The three
// onGameOver() calls fail the first, then the second, then neither.
TEST_F(PlayerWorld, LossCheckWaitsForTheLastArrowInTheAir) {
    int calls = 0;
    player->setGameOverCallback([&](PlayerObject* p) {
        EXPECT_EQ(p, player);
        ++calls;
    });
    setTutorialDone();
    player->setArrowCount(1);
    player->onGameOver();
    EXPECT_EQ(calls, 0);  // an arrow is left in the quiver
    player->shotArrow(Vec2(600, 300));
    player->onGameOver();
    EXPECT_EQ(calls, 0);  // it is still flying
    // Ends the flight by hand, with no target needed; the loss is checked a few frames later.
    player->getArrowById(0)->onHit();
    harness.advanceFrames(4);
    player->onGameOver();
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayerWorld, PushedOffScreenLosesWhateverTheArrows) {
    int calls = 0;
    player->setGameOverCallback([&](PlayerObject*) { ++calls; });
    // Each point is one unit inside a limit: -100 and 1060 across, -100 and 1804 up. The second
    // list is one unit outside the same limits. The default arrows are still unshot, so position
    // alone causes the loss.
    for (Vec2 p : {Vec2(-99, 600), Vec2(1059, 600), Vec2(200, -99), Vec2(200, 1803)}) {
        player->setPosition(p);
        player->onGameOver();
    }
    EXPECT_EQ(calls, 0);
    for (Vec2 p : {Vec2(-101, 600), Vec2(1061, 600), Vec2(200, -101), Vec2(200, 1805)}) {
        player->setPosition(p);
        player->onGameOver();
    }
    // One call for each outside position: the callback fires again on each losing check.
    EXPECT_EQ(calls, 4);
}

TEST_F(PlayerWorld, ResumeBringsBackOnlyTheArrowsStillFlying) {
    player->shotArrow(Vec2(600, 300));
    harness.advanceFrames(60);
    player->shotArrow(Vec2(600, 300));
    // Arrow 0 is finished before the pause, so resuming must enable arrow 1 and leave arrow 0
    // disabled.
    player->getArrowById(0)->onHit();
    harness.advanceFrames(4);
    player->pauseArrows(true);
    EXPECT_FALSE(player->getArrowById(1)->getPhysicsBody()->isEnabled());
    player->pauseArrows(false);
    EXPECT_TRUE(player->getArrowById(1)->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(player->getArrowById(0)->getPhysicsBody()->isEnabled());
}

TEST_F(PlayerWorld, PausedArrowHoldsStill) {
    player->shotArrow(Vec2(600, 300));
    harness.advanceFrames(10);
    Arrow* arrow = player->getArrowById(0);
    player->pauseArrows(true);
    // Read after pausing, so any later change would come from the 30 paused frames.
    const Vec2 held = arrow->getPosition();
    const float life = arrow->getLife();
    harness.advanceFrames(30);
    EXPECT_EQ(arrow->getPosition(), held);
    EXPECT_FLOAT_EQ(arrow->getLife(), life);
}

}  // namespace
