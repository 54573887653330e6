// The game scene's contact handlers, met the way a player meets them: real arrows shot as drags
// into a stage built by the scene, so the real dispatcher picks the handler.
#include "StageFixture.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/PhysicsBody.h"
#include "gameplay/Arrow.h"
#include "gameplay/Box.h"
#include "gameplay/Gear.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Toggle.h"
#include "gameplay/Wall.h"

namespace stagetest {
namespace {

using engine::Vec2;

const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);

std::string playerAt(int id, int arrows = 3) {
    return object(id, "Player", 448, 1300, property("arrow", "int", std::to_string(arrows)));
}

// A girl far off to the side keeps the stage from clearing while the test looks.
std::string asideGirl(int id) {
    return object(id, "Girl", 64, 200, property("id", "int", "1"));
}

class Contacts : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        audio = engine::AudioEngine::useSilentBackend();
    }

    /// The stage of `objects`, its player ready to shoot.
    GameScene* startReady(const std::string& polygons, const std::string& objects) {
        GameScene* game = start(stageMap(kFrame + polygons, objects));
        if (game) m_harness.advanceSeconds(1.5);
        return game;
    }

    /// One full pull straight at `target` (world coordinates) from the shooting position.
    static Shot aimAt(GameScene* game, Vec2 target) {
        Vec2 from = game->getPlayer()->getShootingPos();
        float angle = std::atan2(target.y - from.y, target.x - from.x) * 180 / static_cast<float>(M_PI);
        return Shot{angle, 380};
    }

    /// Where the object's body is (an obstacle's body sits on its figure's layout).
    static Vec2 bodyAt(GameObject* object) {
        if (auto* obstacle = dynamic_cast<Obstacle*>(object); obstacle && obstacle->getLayout())
            return obstacle->getLayout()->getPhysicsBody()->getPosition();
        return object->getPhysicsBody()->getPosition();
    }

    int count(const std::string& effect) const {
        int n = 0;
        for (const auto& r : audio->requests(engine::SilentAudioBackend::Kind::PlayEffect))
            if (r.path.find(effect) != std::string::npos) ++n;
        return n;
    }
    bool played(const std::string& effect) const { return count(effect) > 0; }

    Arrow* firstArrow(GameScene* game) {
        const auto& arrows = game->getPlayer()->getArrows();
        return arrows.empty() ? nullptr : arrows.begin()->second;
    }

    engine::SilentAudioBackend* audio = nullptr;
};

TEST_F(Contacts, AnArrowBouncesOffASwitchThatStartsTheWallsAndObjectsOfItsTrigger) {
    // Switch 7 above the player; a wall and a gear wait for it, another wall waits for switch 8.
    std::string walls =
        wall(4, 600, 400, 128, 32,
             property("before", "int", "1") + property("event", "int", "7") + property("time", "int", "1")) +
        wall(5, 700, 400, 128, 32, property("after", "int", "1")) +
        wall(6, 600, 300, 128, 32, property("before", "int", "2") + property("event", "int", "8")) +
        wall(7, 700, 300, 128, 32, property("after", "int", "2"));
    GameScene* game =
        startReady(walls, playerAt(1) + asideGirl(2) + object(3, "Toggle", 464, 900, property("trigger", "int", "7")) +
                              object(4, "Gear", 200, 600, property("event", "int", "7")));
    ASSERT_TRUE(game && game->getPlayer());
    auto* toggle = dynamic_cast<Toggle*>(game->getObjects()[2]);
    auto* gear = dynamic_cast<Gear*>(game->getObjects()[3]);
    ASSERT_TRUE(toggle && gear);
    Vec2 switchAt = bodyAt(toggle);
    float gearAngle = gear->getRotation();
    play({aimAt(game, switchAt)}, 1);
    // How high the arrow climbs before it first turns back down.
    float highest = 0;
    bool fellBack = false;
    for (int i = 0; i < 120 && !fellBack; ++i) {
        m_harness.advanceFrames(1);
        Arrow* arrow = firstArrow(game);
        if (!arrow || !arrow->getPhysicsBody()) continue;
        highest = std::max(highest, arrow->getPosition().y);
        fellBack = arrow->getPhysicsBody()->getVelocity().y < -100;
    }
    // Bounced below the switch instead of flying on through it.
    EXPECT_TRUE(fellBack);
    EXPECT_LT(highest, switchAt.y);
    m_harness.advanceSeconds(1.5);
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());           // off once the step was over
    EXPECT_EQ(count("se_toggle"), 1);                              // dome and lever are one switch
    EXPECT_NEAR(game->getWalls()[3]->getPosition().x, 700, 0.5);   // wall of switch 7 moved
    EXPECT_NEAR(game->getWalls()[4]->getPosition().x, 600, 0.01);  // wall of switch 8 waits
    EXPECT_NE(gear->getRotation(), gearAngle);                     // the gear of switch 7 turns
}

TEST_F(Contacts, EachKindAnswersTheArrowThatHitsIt) {
    struct Case {
        const char* type;
        std::string properties;
        const char* sound;  // the effect the hit plays, or ""
        bool arrowStops;    // the arrow's hit ends its flight
    } cases[] = {
        {"Box", property("boxType", "string", "Apple"), "se_box", true},
        {"Fire", "", "se_fire", true},
        {"Obstacle", property("obsType", "string", "macho"), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        audio->clear();
        GameScene* game = startReady("", playerAt(1) + asideGirl(2) + object(3, c.type, 480, 900, c.properties));
        ASSERT_TRUE(game && game->getPlayer());
        GameObject* target = game->getObjects()[2];
        play({aimAt(game, bodyAt(target))}, 1);
        m_harness.advanceSeconds(1);
        Arrow* arrow = firstArrow(game);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->getIsHit(), c.arrowStops);
        if (*c.sound) {
            EXPECT_TRUE(played(c.sound));
        }
        if (auto* box = dynamic_cast<Box*>(target)) {
            m_harness.advanceSeconds(2);
            EXPECT_FALSE(box->isVisible());  // opened and gone
        }
        if (auto* obstacle = dynamic_cast<Obstacle*>(target)) {
            ASSERT_GT(obstacle->getInfo().serifs.size(), 1u);
            EXPECT_EQ(obstacle->getInfo().index, 1);  // it said its next line
        }
    }
}

}  // namespace
}  // namespace stagetest
