// The aim line tells the truth: every dot shown for a drag lies on the flight the arrow then takes
// when that drag is released, on shipped stages and on maps made here for each kind it meets.
#include "StageFixture.h"

#include <cmath>

#include "designer/StageRunner.h"
#include "engine/render/Sprite.h"
#include "gameplay/Arrow.h"

namespace stagetest {
namespace {

using engine::Vec2;

// Tolerance in world units. The flight is sampled once a frame, so its straight pieces cut the
// corner at a bounce and a dot there can lie a little off them.
constexpr float kMostOff = 12;
const Vec2 kDragStart(480, 852);
// Unlike a frame of floor and sides alone, this one has a ceiling (wall 4), so high shots bounce
// back instead of leaving the screen.
const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504) +
                           wall(4, 0, 164, 960, 32);

std::string playerAt(float x, float y) { return object(1, "Player", x, y, property("arrow", "int", "3")); }
std::string girl(int id, float x, float y, const std::string& more = "") {
    return object(id, "Girl", x, y, property("id", "int", "1") + more);
}

// Projects p on the line through a and b, then clamps to the ends. With a (0,0) and b (10,0), p
// (5,3) gives t 0.5 and distance 3, while p (15,0) gives t 1.5, clamped to 1, and distance 5.
// `len` is the squared length; it is 0 when two samples coincide, and the check avoids dividing by
// it.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = ab.lengthSquared();
    const float t = len == 0 ? 0 : std::clamp((p - a).dot(ab) / len, 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

// A path of fewer than two points has no segment and yields INFINITY, which no tolerance accepts.
float distanceToPath(Vec2 p, const std::vector<Vec2>& path) {
    float best = INFINITY;
    for (size_t i = 0; i + 1 < path.size(); ++i) best = std::min(best, distanceToSegment(p, path[i], path[i + 1]));
    return best;
}

// A node's position is relative to its parent, so dots and arrow are compared only after
// conversion to world space.
Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

struct AimCase {
    const char* name;
    std::string kind;  // "normal" or "event": a shipped stage; empty: `map`
    int id;
    std::string map;
    Shot shot;
};

class Aim : public StageTest {
protected:
    // Only shipped stages get their game state prepared by id and kind; a map made here goes
    // straight to `start`.
    GameScene* startCase(const AimCase& c) {
        if (c.kind.empty()) return start(c.map);
        StageRunner::prepareGameState(c.id, c.kind == "event");
        const std::string dir = std::string(PELTO_SOURCE_DIR) + "/assets/stages/" + c.kind + "/";
        return start(readFile(dir + std::to_string(c.id) + ".tmx"));
    }

    /// Drags `shot` and holds it until the line is redrawn; the dots' centres.
    std::vector<Vec2> aimFor(GameScene* game, Shot shot) {
        const float radians = shot.angle * static_cast<float>(M_PI) / 180;
        // The finger goes opposite to the shot. Angle 90 with pull 300 ends at (480, 552), and
        // angle -10 with pull 380 ends up and left, near (106, 918).
        m_release = kDragStart - Vec2(std::cos(radians), std::sin(radians)) * shot.pull;
        m_harness.touchDown(kDragStart);
        for (int i = 1; i <= 6; ++i) {
            m_harness.touchMove(kDragStart + (m_release - kDragStart) * (i / 6.0f));
            m_harness.advanceFrames(1);
        }
        m_harness.advanceFrames(3);
        // The centres are copied as points while the drag is still held, so the later release
        // cannot change them.
        std::vector<Vec2> dots;
        for (engine::Sprite* dot : game->getAimDots()) dots.push_back(worldOf(dot));
        return dots;
    }

    /// Releases the held drag; the first arrow's centre every frame until it stops or leaves.
    std::vector<Vec2> flight(GameScene* game) {
        m_harness.touchUp(m_release);
        std::vector<Vec2> path;
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        for (int frame = 0; frame < 400; ++frame) {
            // Arrow 0 must exist right after the release; otherwise the path stays empty and the
            // caller's size check fails.
            Arrow* arrow = game->getPlayer()->getArrowById(0);
            if (!arrow || arrow->getIsHit() || !arrow->isVisible()) break;
            const Vec2 p = worldOf(arrow);
            path.push_back(p);
            // The point outside the screen is stored before the loop ends, so the last segment
            // still covers the crossing of the edge.
            if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) break;
            m_harness.advanceFrames(1);
        }
        return path;
    }

    // Set by `aimFor` and used by `flight`, which therefore must come second; releasing at the
    // last touched point keeps the aimed power and angle.
    Vec2 m_release;
};

TEST_F(Aim, EveryDotLiesOnTheFlightThatFollows) {
    // The girl has id 9 so that the objects added by the cases can take ids from 2 on.
    const std::string open = playerAt(448, 1300) + girl(9, 64, 200);
    const AimCase cases[] = {
        {"stage 3, two bank shots", "normal", 3, "", {30, 380}},
        {"stage 3, high and soft", "normal", 3, "", {60, 200}},
        {"stage 7", "normal", 7, "", {100, 300}},
        {"stage 12", "normal", 12, "", {45, 380}},
        {"stage 19", "normal", 19, "", {45, 380}},
        {"event stage 2", "event", 2, "", {120, 380}},
        {"off the floor at -10 degrees", "", 0, stageMap(kFrame, open), {-10, 380}},
        {"off a gear", "", 0, stageMap(kFrame, open + object(2, "Gear", 560, 1000)), {60, 380}},
        {"off a puffer fish", "", 0, stageMap(kFrame, open + object(2, "Fugu", 448, 900)), {95, 380}},
        {"off an obstacle", "", 0, stageMap(kFrame, open + object(2, "Obstacle", 600, 1100, property("obsType", "string", "macho"))), {45, 380}},
        {"off a boyfriend", "", 0, stageMap(kFrame, open + girl(2, 700, 1000, property("kareshi", "bool", "true"))), {40, 380}},
        {"off a switch that then goes", "", 0, stageMap(kFrame, open + object(2, "Toggle", 464, 900, property("trigger", "int", "5"))), {90, 300}},
        {"through a see-through wall", "", 0, stageMap(kFrame + wall(5, 300, 700, 400, 32, property("isMesh", "bool", "true")), open), {80, 380}},
        {"to a box it stops at", "", 0, stageMap(kFrame, open + object(2, "Box", 464, 800)), {90, 380}},
        {"a star, then through a girl", "", 0, stageMap(kFrame, playerAt(448, 1300) + object(2, "Star", 480, 1000) + girl(3, 448, 700) + girl(4, 64, 200)), {90, 380}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = startCase(c);
        ASSERT_TRUE(game && game->getPlayer());
        m_harness.advanceSeconds(1.5);
        ASSERT_TRUE(game->getPlayer()->getIsEnableShot());
        const std::vector<Vec2> dots = aimFor(game, c.shot);
        const std::vector<Vec2> flown = flight(game);
        // Without dots the loop below would check nothing and pass.
        ASSERT_FALSE(dots.empty());
        ASSERT_GE(flown.size(), 2u);
        // The check runs one way: each dot must be near the flight, but the flight may go on past
        // the last dot.
        for (size_t i = 0; i < dots.size(); ++i)
            EXPECT_LE(distanceToPath(dots[i], flown), kMostOff) << "dot " << i << " at " << dots[i].x << "," << dots[i].y;
    }
}

}  // namespace
}  // namespace stagetest
