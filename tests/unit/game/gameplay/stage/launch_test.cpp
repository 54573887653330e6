// The launch: an arrow shot from a player standing on the floor leaves the bow along the aim,
// points that way through its slow start, and never begins inside a body.
#include "StageFixture.h"

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "gameplay/Arrow.h"
#include "gameplay/FlightPredictor.h"

namespace stagetest {
namespace {

using engine::Vec2;

// The player on the floor (Tiled y 1504 is the floor's top), as the shipped stages place him.
const std::string kFloorStage =
    stageMap(wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504),
             object(1, "Player", 124, 1504, property("arrow", "int", "3")) + object(2, "Girl", 64, 200, property("id", "int", "1")));

class Launch : public StageTest {
protected:
    Arrow* shoot(GameScene* game, Shot shot) {
        play({shot}, 0);
        for (int i = 0; i < 12 && game->getPlayer()->getArrows().empty(); ++i) m_harness.advanceFrames(1);
        return game->getPlayer()->getArrowById(0);
    }
};

TEST_F(Launch, AShotAlongTheFloorKeepsTheAimAndBouncesWhereTheLineSaid) {
    GameScene* game = start(kFloorStage);
    ASSERT_TRUE(game && game->getPlayer());
    m_harness.advanceSeconds(1.5);
    const Vec2 bow = game->getPlayer()->getShootingPos();
    Arrow* arrow = shoot(game, {-10, 380});
    ASSERT_TRUE(arrow);
    // Through the slow start and the first frames at speed it points along the aim (10° below).
    std::vector<Vec2> path{arrow->getPosition()};
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_NEAR(arrow->getRotation(), 10, 1) << "frame " << frame;
        m_harness.advanceFrames(1);
        path.push_back(arrow->getPosition());
    }
    // It goes down along the aim first, and meets the floor well ahead of the bow.
    float firstRise = 0;
    for (int frame = 0; frame < 60 && firstRise == 0; ++frame) {
        m_harness.advanceFrames(1);
        const Vec2 p = arrow->getPosition();
        if (p.y > path.back().y) firstRise = p.x;
        path.push_back(p);
    }
    EXPECT_LT(path[8].y, path[0].y) << "it descends from the bow";
    EXPECT_GT(firstRise - bow.x, 200) << "the floor bounce is far ahead, not at the bow";
}

TEST_F(Launch, AShotIntoTheFloorStartsClearOfIt) {
    GameScene* game = start(kFloorStage);
    ASSERT_TRUE(game && game->getPlayer());
    m_harness.advanceSeconds(1.5);
    engine::PhysicsWorld* world = game->getPlayer()->getPhysicsBody()->getWorld();
    ASSERT_TRUE(world);
    struct Case {
        float angle;
    } cases[] = {{-10}, {-30}, {-45}, {-60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const float r = c.angle * static_cast<float>(M_PI) / 180;
        const Vec2 dir(std::cos(r), std::sin(r));
        const Vec2 start = game->getPlayer()->getLaunchStart(dir);
        EXPECT_FALSE(FlightPredictor::overlaps(*world, start, dir));
        // Only as far back as the floor asks: the gentlest shot leaves from the full distance.
        if (c.angle == -10) {
            EXPECT_NEAR(start.distance(game->getPlayer()->getShootingPos()), PlayerObject::kArrowLead, 0.01);
        }
    }
}

}  // namespace
}  // namespace stagetest
