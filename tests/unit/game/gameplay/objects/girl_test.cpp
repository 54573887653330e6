// Girls: which layout, the boyfriend, the hit reaction and its after-hit hops, pause, off screen.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/GirlObject.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Builds girls from stage dictionaries in the running scene and follows them from placement to the
// loop that comes after a hit. The dictionary decides the girl's record, and with it her layout
// file, and whether a boyfriend stands beside her. A hit starts the reaction and its particles at
// once; when the reaction ends, the after-hit particles start and three waits are appended, which
// pace the hops. The tests step frames to land just before or after these changes.
class GirlWorld : public ObjectWorld {
protected:
    // The girl joins the stage before her dictionary is applied. Her cell is TMX (300, 400) and
    // her Tiled id 4, which the placement test relies on.
    GirlObject* girl(const Props& extra = {}) {
        GirlObject* g = add(GirlObject::create(), 3);
        g->setGirlInfo(stageDict(300, 400, 4, extra));
        return g;
    }
    // Gives null when the layout lacks the name or the node is not a particle system; the callers
    // use the result unchecked.
    static engine::ParticleSystem* particle(GirlObject* g, const char* name) {
        return dynamic_cast<engine::ParticleSystem*>(g->getLayout()->getChildByName(name));
    }
    GameManager* game() { return GameManager::sharedGameManager(); }
};

// A default-seeded twister repeats the same sequence in each run, so the waits can be compared as
// fixed numbers. No scene is needed.
TEST(GirlWaits, AreTwoFourFourFromTheDefaultSeededTwister) {
    EXPECT_EQ(GirlObject::afterHitWaits(), (std::vector<float>{2, 4, 4}));
}

TEST_F(GirlWorld, StandsAtHerCellWithHerBodyAndTag) {
    GirlObject* g = girl();
    // The cell is moved by 16 to the right and by 182 + 32 up, which gives (316, 614).
    EXPECT_EQ(g->getPosition(), Vec2(316, 400 + 182 + 32));
    EXPECT_EQ(g->getCategory(), Category::Girl);
    EXPECT_EQ(g->getTiledId(), 4);
    ASSERT_NE(g->getPhysicsBody(), nullptr);
    EXPECT_EQ(g->getPhysicsBody()->getTag(), 4);
    EXPECT_EQ(g->getPhysicsBody()->getCategoryBitmask(), 8);
    EXPECT_FLOAT_EQ(g->getPhysicsBody()->getVelocityLimit(), 0);
    EXPECT_EQ(g->getPhysicsBody()->getPositionOffset(), Vec2(0, 96));
    ASSERT_NE(g->getLayout(), nullptr);
    EXPECT_FLOAT_EQ(g->getLayout()->getScale(), 0.25f);
    for (const char* name : {"Particle_Hit1", "Particle_Hit2", "Particle_HitAfter"})
        EXPECT_FALSE(particle(g, name)->isActive()) << name;
    EXPECT_EQ(g->getMoveId(), 0);
}

TEST_F(GirlWorld, LayoutComesFromTheGirlRecordsCsbId) {
    game()->editMaster().girls[3] = Girl{3, 1, 3, "街の女の子"};
    EXPECT_EQ(girl({{"id", engine::Value(3)}})->getGirlCsbPath(), "res/girl_03.csb");
    EXPECT_EQ(girl()->getGirlCsbPath(), "res/girl_01.csb");  // no "id": girl 1
    // An id without a record reads the default girl; the collection gains no record for it.
    GirlObject* unknown = girl({{"id", engine::Value(42)}});
    EXPECT_EQ(unknown->getId(), 42);
    EXPECT_EQ(unknown->getGirlCsbPath(), "res/girl_01.csb");
    // The lookup must not insert: reading a std::map with [] would add an empty record for 42.
    EXPECT_EQ(game()->getGirls().count(42), 0u);
}

TEST_F(GirlWorld, OnAnEventStageAGirlWithoutIdIsTheEventsTarget) {
    game()->setIsEventStage(true);
    game()->editMaster().rankings[1].targetId = 2;
    game()->editMaster().girls[2] = Girl{2, 1, 2, "海辺の女の子"};
    // No "id" in the dictionary, so the event ranking's target 2 decides; on a normal stage the
    // same dictionary gives girl 1.
    GirlObject* g = girl();
    EXPECT_EQ(g->getId(), 2);
    EXPECT_EQ(g->getGirlCsbPath(), "res/girl_02.csb");
}

class Boyfriend : public GirlWorld, public ::testing::WithParamInterface<engine::Value> {};

TEST_P(Boyfriend, ComesByPresenceAloneWhateverTheValue) {
    GirlObject* g = girl({{"kareshi", GetParam()}});
    // The values include false and an empty string: having the key is what counts, so "kareshi"
    // set to false still brings him.
    ASSERT_NE(g->getBoyfriend(), nullptr);
    EXPECT_EQ(g->getBoyfriend()->getParent(), g);
    // He is her child, so this position is relative to her and he moves along with her.
    EXPECT_EQ(g->getBoyfriend()->getPosition(), Vec2(-128, 192));
    ASSERT_NE(g->getBoyfriend()->getPhysicsBody(), nullptr);
    EXPECT_EQ(g->getBoyfriend()->getPhysicsBody()->getCategoryBitmask(), 256);
}

INSTANTIATE_TEST_SUITE_P(Values, Boyfriend,
                         ::testing::Values(engine::Value(true), engine::Value(false), text(""), text("no")));

TEST_F(GirlWorld, NoKareshiNoBoyfriend) { EXPECT_EQ(girl()->getBoyfriend(), nullptr); }

TEST_F(GirlWorld, HitPlaysTheReactionThenTheAfterHitLoop) {
    GirlObject* g = girl({{"kareshi", engine::Value(true)}});
    g->onHit();
    EXPECT_TRUE(g->getIsHit());
    EXPECT_TRUE(particle(g, "Particle_Hit1")->isActive());
    EXPECT_TRUE(particle(g, "Particle_Hit2")->isActive());
    EXPECT_FALSE(particle(g, "Particle_HitAfter")->isActive());
    EXPECT_FALSE(g->getBoyfriend()->getPhysicsBody()->isEnabled());
    // Her own body stays: arrows keep touching her.
    EXPECT_TRUE(g->getPhysicsBody()->isEnabled());
    // One frame past the end of the reaction, where the after-hit particles start and the waits
    // are filled in.
    harness.advanceFrames(36);  // "hit" is 35 frames
    EXPECT_TRUE(particle(g, "Particle_HitAfter")->isActive());
    EXPECT_EQ(g->getWaits(), (std::vector<float>{2, 4, 4}));
}

TEST_F(GirlWorld, SecondHitReactsAgainAndAppendsThreeMoreWaits) {
    GirlObject* g = girl();
    g->onHit();
    // Lets the first reaction of 35 frames run out, so the second hit falls into the after-hit
    // loop.
    harness.advanceFrames(40);
    g->onHit();
    EXPECT_EQ(g->getWaits().size(), 3u);  // appended when the second reaction ends
    harness.advanceFrames(40);
    EXPECT_EQ(g->getWaits(), (std::vector<float>{2, 4, 4, 2, 4, 4}));
}

TEST_F(GirlWorld, AfterHitHopComesAfterTheFirstWait) {
    GirlObject* g = girl();
    g->onHit();
    harness.advanceFrames(36);
    // The after-hit sequence and the shared timeline run on the layout; the own "wait" loop is gone.
    engine::Node* head = g->getLayout()->getChildByName("head");
    ASSERT_NE(head, nullptr);
    // Taken after the reaction has ended, since any movement of the head during it would spoil the
    // comparison.
    const Vec2 resting = head->getPosition();
    // Still short of the first wait of 2 s, so the head must not have moved yet.
    harness.advanceSeconds(1.9);
    EXPECT_EQ(head->getPosition(), resting);
    bool hopped = false;
    // Looks after each single frame and stops at the first movement, as a hop could be back at the
    // resting place by the end of a longer step.
    for (int i = 0; i < 40 && !hopped; ++i) {
        harness.advanceFrames(1);
        hopped = head->getPosition() != resting;
    }
    EXPECT_TRUE(hopped);
}

TEST_F(GirlWorld, PausingAHitGirlStopsHerAfterHitParticlesAndResumeRestartsThem) {
    GirlObject* g = girl();
    g->onHit();
    harness.advanceFrames(36);
    g->pauseWaitAnim(true);
    EXPECT_FALSE(particle(g, "Particle_HitAfter")->isActive());
    g->pauseWaitAnim(false);
    EXPECT_TRUE(particle(g, "Particle_HitAfter")->isActive());
    // A girl not hit keeps her particles off across a pause.
    GirlObject* waiting = girl();
    waiting->pauseWaitAnim(true);
    waiting->pauseWaitAnim(false);
    EXPECT_FALSE(particle(waiting, "Particle_HitAfter")->isActive());
}

TEST_F(GirlWorld, FarOffScreenCallsTheDestroyCallbackEveryFrame) {
    GirlObject* g = girl();
    int calls = 0;
    g->setOnDestroyCallback([&](GirlObject* who) {
        EXPECT_EQ(who, g);
        ++calls;
    });
    // One unit inside the margin of 100 on the left; the next position lies one unit outside it at
    // the bottom.
    g->setPosition(-99, 500);
    harness.advanceFrames(3);
    EXPECT_EQ(calls, 0);
    g->setPosition(500, -101);
    harness.advanceFrames(3);
    // Three frames give three calls: the callback repeats while she stays outside, so whoever
    // handles it must cope with more than one call for the same girl.
    EXPECT_EQ(calls, 3);
}

}  // namespace
