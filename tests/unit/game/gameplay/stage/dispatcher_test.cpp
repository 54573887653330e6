// The game scene's own contact dispatcher meeting each gimmick: stages built by the scene from
// maps, real arrows of the player (shot, then set on a course past their launch) and blasts of
// real bombs, every contact routed by the scene as in play.
#include "StageFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/PhysicsBody.h"
#include "gameplay/Arrow.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Explode.h"
#include "gameplay/Fugu.h"
#include "gameplay/Gear.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "gameplay/Wall.h"

namespace stagetest {
namespace {

using engine::Vec2;

const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);
// The player at the bottom left shoots straight up a lane the maps keep clear (x 130–170).
const std::string kPlayer = object(1, "Player", 124, 1504, property("arrow", "int", "5"));

std::string girl(int id, float x, float y) { return object(id, "Girl", x, y, property("id", "int", "1")); }

class Dispatcher : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        audio = engine::AudioEngine::useSilentBackend();
        GameManager::sharedGameManager()->editMaster().parameters["fuguNormal"] = 2;
        GameManager::sharedGameManager()->editMaster().parameters["fuguBig"] = 4;
    }

    GameScene* startReady(const std::string& objects, const std::string& polygons = "") {
        game = start(stageMap(kFrame + polygons, kPlayer + objects));
        if (game) m_harness.advanceSeconds(1.5);
        return game;
    }

    /// The player's next arrow, shot up the clear lane and, once at full speed, put at `from`
    /// (world coordinates) flying at `velocity`.
    Arrow* arrowAt(Vec2 from, Vec2 velocity) {
        PlayerObject* player = game->getPlayer();
        const size_t shot = player->getArrows().size();
        m_scene->addChild(StageDriver::create({{90, 380}}));
        Arrow* arrow = nullptr;
        for (int i = 0; i < 180 && !arrow; ++i) {
            m_harness.advanceFrames(1);
            if (player->getArrows().size() > shot && !player->getArrowById(static_cast<int>(shot))->isLaunching())
                arrow = player->getArrowById(static_cast<int>(shot));
        }
        if (!arrow) return nullptr;
        arrow->setPosition(arrow->getParent()->convertToNodeSpace(from));
        arrow->getPhysicsBody()->setVelocity(velocity);
        return arrow;
    }

    /// Holds an arrow still out of the way (top left) while the next one is made ready.
    void park(Arrow* arrow) {
        arrow->getPhysicsBody()->setGravityEnable(false);
        arrow->getPhysicsBody()->setVelocity({0, 0});
        arrow->setPosition(arrow->getParent()->convertToNodeSpace(Vec2(80, 1500)));
    }

    static Vec2 bodyAt(GameObject* object) { return object->getPhysicsBody()->getPosition(); }
    template <class T>
    T* nth(size_t i) {
        return dynamic_cast<T*>(game->getObjects().at(i));
    }
    size_t played(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : audio->requests(engine::SilentAudioBackend::Kind::PlayEffect))
            if (r.path.find("/" + name + ".") != std::string::npos) ++n;
        return n;
    }

    GameScene* game = nullptr;
    engine::SilentAudioBackend* audio = nullptr;
};

TEST_F(Dispatcher, AnArrowOpensABoxAndIsStoppedThere) {
    ASSERT_TRUE(startReady(object(2, "Box", 500, 900) + girl(3, 800, 300)));
    auto* box = nth<Box>(1);
    ASSERT_TRUE(box);
    Arrow* arrow = arrowAt(bodyAt(box) - Vec2(200, 0), {900, 0});
    ASSERT_TRUE(arrow);
    m_harness.advanceSeconds(0.4);
    EXPECT_TRUE(arrow->getIsHit());
    m_harness.advanceSeconds(1.5);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
}

TEST_F(Dispatcher, ASwitchFallsTheWayTheArrowFlewAndStartsItsGear) {
    ASSERT_TRUE(startReady(object(2, "Toggle", 500, 900, property("trigger", "int", "4") + property("limit", "float", "2")) +
                           object(3, "Gear", 800, 500, property("event", "int", "4") + property("speed", "int", "4")) +
                           girl(4, 800, 300)));
    auto* toggle = nth<Toggle>(1);
    auto* gear = nth<Gear>(2);
    ASSERT_TRUE(toggle && gear);
    const float still = gear->getRotation();
    ASSERT_TRUE(arrowAt(bodyAt(toggle) + Vec2(-200, 40), {900, 0}));
    m_harness.advanceSeconds(0.4);
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
    EXPECT_GT(toggle->getForce().x, 0);
    m_harness.advanceSeconds(1);
    EXPECT_NE(gear->getRotation(), still) << "the gear of trigger 4 turns";
    EXPECT_GT(toggle->getChildByName("//gimmick_swich_mov_2")->getRotation(), 45) << "fell the way the arrow flew";
}

TEST_F(Dispatcher, ASwitchsLimitReachesTheFirstWallThatListensToIt) {
    // Two walls wait for switch 6, each moving 1 s to its marker and then back.
    auto mover = [](int id, float y, int group) {
        return wall(id, 600, y, 128, 32,
                    property("before", "int", std::to_string(group)) + property("event", "int", "6") +
                        property("time", "int", "1") + property("back", "float", "0.5")) +
               wall(id + 10, 700, y, 128, 32, property("after", "int", std::to_string(group)));
    };
    ASSERT_TRUE(startReady(object(2, "Toggle", 500, 1000, property("trigger", "int", "6") + property("limit", "float", "2")) +
                               girl(3, 800, 300),
                           mover(4, 500, 1) + mover(5, 400, 2)));
    const auto& walls = game->getWalls();
    ASSERT_GE(walls.size(), 5u);
    EXPECT_FLOAT_EQ(walls[3]->getLimit(), 2) << "the first listener takes the switch's limit";
    EXPECT_NE(walls[4]->getLimit(), 2) << "the second keeps its own";
    const float start = walls[3]->getPosition().x;
    Arrow* arrow = arrowAt(bodyAt(nth<Toggle>(1)) + Vec2(-200, 40), {900, 0});
    ASSERT_TRUE(arrow);
    m_harness.advanceSeconds(0.5);
    park(arrow);  // one hit only: the switch works again after its limit
    m_harness.advanceSeconds(3.5);
    // Back once the switch's time is up (1 s there, 1.3 s held, 0.5 s back) …
    EXPECT_NEAR(walls[3]->getPosition().x, start, 0.5);
    // … while the other, with the walls' long default, still waits at its marker.
    EXPECT_NEAR(walls[4]->getPosition().x, start + 100, 0.5);
}

TEST_F(Dispatcher, TwoArrowsTouchingAStarBothGetThePower) {
    ASSERT_TRUE(startReady(object(2, "Star", 500, 900) + girl(3, 800, 300)));
    auto* star = nth<Star>(1);
    ASSERT_TRUE(star);
    Arrow* first = arrowAt({80, 1500}, {0, 0});
    ASSERT_TRUE(first);
    park(first);
    m_harness.advanceSeconds(1.5);
    Arrow* second = arrowAt(bodyAt(star) + Vec2(200, 6), {-900, 0});
    ASSERT_TRUE(second);
    first->getPhysicsBody()->setGravityEnable(true);
    first->setPosition(first->getParent()->convertToNodeSpace(bodyAt(star) + Vec2(-200, -6)));
    first->getPhysicsBody()->setVelocity({900, 0});
    m_harness.advanceSeconds(0.35);
    EXPECT_TRUE(first->getIsStar());
    EXPECT_TRUE(second->getIsStar());
    m_harness.advanceSeconds(1);
    EXPECT_FALSE(star->isVisible());
}

TEST_F(Dispatcher, ABombChainGoesOffInTurnAndOnlyItsSecondBlastReachesTheGirl) {
    ASSERT_TRUE(startReady(object(2, "Bomb", 400, 900) + object(3, "Bomb", 650, 900) + girl(4, 830, 860)));
    auto* first = nth<Bomb>(1);
    auto* second = nth<Bomb>(2);
    auto* her = nth<GirlObject>(3);
    ASSERT_TRUE(first && second && her);
    Arrow* arrow = arrowAt(bodyAt(first) - Vec2(200, 0), {900, 0});
    ASSERT_TRUE(arrow);
    int firstAt = -1, secondAt = -1;
    for (int frame = 0; frame < 90; ++frame) {
        m_harness.advanceFrames(1);
        if (firstAt < 0 && first->getBlast()->getPhysicsBody()) firstAt = frame;
        if (secondAt < 0 && second->getBlast()->getPhysicsBody()) secondAt = frame;
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    // The second is armed 0.3 s after the first blast touched it (one step later).
    EXPECT_EQ(secondAt - firstAt, 19);
    EXPECT_EQ(played("se_hit_bom"), 2u);
    EXPECT_TRUE(arrow->getIsHit()) << "swallowed by the first";
    EXPECT_TRUE(her->getIsHit()) << "the second blast reached her";
    EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
}

TEST_F(Dispatcher, AStageIsNotAtRestWhileABombThatSwallowedTheArrowGoesOff) {
    // What ends a designer's run or a solver's trial: the blast may still reach her.
    // Her last arrow: nothing but the bombs keeps the stage from rest once it is swallowed.
    game = start(stageMap(kFrame, object(1, "Player", 124, 1504, property("arrow", "int", "1")) +
                                      object(2, "Bomb", 400, 900) + object(3, "Bomb", 650, 900) + girl(4, 830, 860)));
    ASSERT_TRUE(game);
    m_harness.advanceSeconds(1.5);
    auto* first = nth<Bomb>(1);
    Arrow* arrow = arrowAt(bodyAt(first) - Vec2(200, 0), {900, 0});
    ASSERT_TRUE(arrow);
    m_harness.advanceSeconds(0.3);
    ASSERT_TRUE(arrow->getIsHit());
    ASSERT_TRUE(first->getIsHit() && first->isVisible());
    EXPECT_FALSE(StageDriver::isAtRest(game));
    m_harness.advanceSeconds(3);
    EXPECT_TRUE(StageDriver::isAtRest(game));
}

TEST_F(Dispatcher, ABlastReachesEveryKindAroundItAndTouchesNoArrow) {
    ASSERT_TRUE(startReady(object(2, "Bomb", 564, 800) + object(3, "Box", 366, 790) + object(4, "Star", 682, 780) +
                           object(5, "Toggle", 516, 640, property("trigger", "int", "9")) +
                           object(6, "Fugu", 300, 300) + girl(7, 700, 860) + girl(8, 800, 200)));
    auto* bomb = nth<Bomb>(1);
    auto* box = nth<Box>(2);
    auto* star = nth<Star>(3);
    auto* toggle = nth<Toggle>(4);
    auto* fugu = nth<Fugu>(5);
    auto* near = nth<GirlObject>(6);
    ASSERT_TRUE(bomb && box && star && toggle && fugu && near);
    Arrow* parked = arrowAt({80, 1500}, {0, 0});
    ASSERT_TRUE(parked);
    park(parked);
    const float fuguScale = fugu->getScale();
    bomb->setIsFirst(true);
    bomb->onHit();
    m_harness.advanceSeconds(2);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(star->isVisible());
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(near->getIsHit());
    EXPECT_FLOAT_EQ(fugu->getScale(), fuguScale) << "beyond the radius";
    // A blast is no arrow: the one waiting aside is neither powered nor stopped.
    EXPECT_FALSE(parked->getIsStar());
    EXPECT_FALSE(parked->getIsHit());
}

TEST_F(Dispatcher, APufferFishBouncesTheArrowAndPuffsUpForAWhile) {
    ASSERT_TRUE(startReady(object(2, "Fugu", 500, 900) + girl(3, 800, 300)));
    auto* fish = nth<Fugu>(1);
    ASSERT_TRUE(fish);
    const float normal = fish->getScale();
    Arrow* arrow = arrowAt(bodyAt(fish) - Vec2(200, 0), {900, 0});
    ASSERT_TRUE(arrow);
    m_harness.advanceSeconds(0.4);
    EXPECT_LT(arrow->getPhysicsBody()->getVelocity().x, 0) << "bounced back";
    EXPECT_FALSE(arrow->getIsHit());
    EXPECT_GT(fish->getScale(), normal * 1.2f);
    m_harness.advanceSeconds(4);
    EXPECT_FLOAT_EQ(fish->getScale(), normal);
}

}  // namespace
}  // namespace stagetest
