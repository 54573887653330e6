// Stages from outside: a stage that cannot be read or won never starts (and so is never a win),
// and numbers no stage has are refused object by object before they reach the physics.
#include "StageFixture.h"

#include <functional>

#include "RecordingHost.h"
#include "data/sqliteDAO.h"
#include "gameplay/Fugu.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Wall.h"
#include "screens/TitleScene.h"

namespace stagetest {
namespace {

// Builds small maps as text, breaks one thing in each, and checks what the game does with it.
// Faults that leave a stage unplayable must make scene creation return null, with a log line to
// say so. A single bad wall or object must be dropped while the rest still starts. Maps reach the
// game as a stored row, as an override, or through the fixture's start, and the results are read
// from the log, the recording host and the shared game state. The frame holds one wall, which
// counts towards every wall total below.
const std::string kFrame =
    "\n  <object id=\"1\" x=\"0\" y=\"1504\"><polygon points=\"0,0 960,0 960,32 0,32\"/></object>";

// Carries no arrow property, so the cases about arrow counts spell out their own Player object.
std::string player(int id = 1) {
    return object(id, "Player", 448, 1300);
}
// The parameter is the map object's id; the girl's own id property stays 1 whichever is passed.
std::string girl(int id, float x = 200) {
    return object(id, "Girl", x, 300, property("id", "int", "1"));
}

// An object with its numbers as the map's text gives them (1e39 is no float).
std::string raw(const std::string& type, const std::string& x, const std::string& y, const std::string& height = "32") {
    // The numbers are spliced in as strings because a float parameter could not carry 1e39, the
    // largest float being about 3.4e38. The object id is fixed at 9, clear of the player's 1 and
    // the girl's 2.
    return "\n  <object id=\"9\" type=\"" + type + "\" x=\"" + x + "\" y=\"" + y + "\" width=\"32\" height=\"" +
           height + "\"/>";
}

// `count` copies of what `make` gives for the numbers first, first + 1, …
std::string many(int count, int first, const std::function<std::string(int)>& make) {
    std::string text;
    // Ids run from first to first + count - 1: many(399, 3, …) gives 3 to 401, which with player 1
    // and girl 2 makes 401 objects, one over the cap.
    for (int i = 0; i < count; ++i) text += make(first + i);
    return text;
}

class UnreadableStage : public StageTest {
protected:
    // Counts the message boxes the game asks for. Each test gets a new fixture and so a new
    // recorder, but the count keeps growing across the cases within a test.
    host::RecordingHost m_host;
};

TEST_F(UnreadableStage, DoesNotStartAndRecordsNothing) {
    GameManager* game = GameManager::sharedGameManager();
    struct Case {
        const char* what;
        int stage;
        std::string row;       // the stage's stored map ("" leaves the row as it is)
        std::string override;  // a map played instead of the row
    } cases[] = {
        {"no row", 999, "", ""},
        {"a row that is no map", 3, "<map", ""},
        {"its only girl refused", 4, "", stageMap(kFrame, player() + raw("Girl", "1e39", "300"))},
        // Played, these would clear at once and pay, or could never be won.
        {"no girl", 5, "", stageMap(kFrame, player())},
        {"a stored map with no girl", 6, stageMap(kFrame, player()), ""},
        {"its only girl mistyped", 5, "", stageMap(kFrame, player() + object(2, "girl", 200, 300))},
        {"no player", 5, "", stageMap(kFrame, girl(2))},
        {"a player with no arrows", 5, "",
         stageMap(kFrame, object(1, "Player", 448, 1300, property("arrow", "int", "0")) + girl(2))},
        {"a player with more arrows than any stage", 5, "",
         stageMap(kFrame, object(1, "Player", 448, 1300, property("arrow", "int", "2000000000")) + girl(2))},
        {"401 objects", 5, "",
         stageMap(kFrame, player() + girl(2) + many(399, 3, [](int id) { return object(id, "Star", 300, 600); }))},
        {"401 walls", 5, "",
         stageMap(kFrame + many(400, 2, [](int id) { return wall(id, 100, 600, 64, 32); }), player() + girl(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is placed inside a single-quoted SQL literal, so a map used here must hold no
        // single quote; the map attributes use double quotes.
        if (!c.row.empty())
            sqliteDAO::getInstance(sqliteDAO::kTiled)
                ->replaceBySentence("id, tmx", std::to_string(c.stage) + ", '" + c.row + "'");
        game->setStageNumber(c.stage);
        // Set on every pass, so a case without an override also replaces the map left by the case
        // before it.
        GameScene::setStageOverride(c.override);
        int hearts = game->getHeart();
        // Hearts and message boxes are read before the attempt, since both carry over from case to
        // case; the log is simply cleared.
        size_t boxes = m_host.count(host::methods::kShowMsg);
        m_log.clear();
        EXPECT_EQ(GameScene::createScene(), nullptr);
        EXPECT_EQ(m_log.count("the stage does not start"), 1u);
        // Exactly one more box than before: the player is told of the failure once, not once per
        // fault found.
        EXPECT_EQ(m_host.count(host::methods::kShowMsg), boxes + 1);
        // No entry for the stage may appear, not even an unfinished one, and the next check shows
        // that the attempt cost no heart.
        EXPECT_EQ(game->userStages.count(c.stage), 0u);
        EXPECT_EQ(game->getHeart(), hearts);
    }
}

TEST_F(UnreadableStage, TheTitleStaysWhenItsStageCannotStart) {
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(kTutorialNone);
    // Breaks the row of stage 1, the stage a new player meets first, which is why the tutorial
    // progress is reset above.
    sqliteDAO::getInstance(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "1, '<map'");
    engine::Scene* title = TitleScene::createScene();
    ASSERT_TRUE(title);
    m_harness.runScene(title);
    m_harness.advanceFrames(2);
    auto* layer = dynamic_cast<TitleScene*>(title->getChildren().empty() ? nullptr : title->getChildren()[0]);
    ASSERT_TRUE(layer);
    layer->pushStart(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // Gives a scene change time to take effect; checked at once, the title might still be running
    // only because the change was pending.
    m_harness.advanceFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), title);
    EXPECT_TRUE(game->userStages.empty());
}

TEST_F(UnreadableStage, EachReasonIsLoggedAndUnknownKindsAreNamedOnceEach) {
    struct Case {
        const char* what;
        std::string map;
        const char* line;
    } cases[] = {
        {"no girl", stageMap(kFrame, player()), "it has no girl; the stage does not start"},
        {"no player", stageMap(kFrame, girl(2)), "it has no player; the stage does not start"},
        {"arrows", stageMap(kFrame, object(1, "Player", 448, 1300, property("arrow", "int", "1001")) + girl(2)),
         "object 1 refused: arrow 1001 is out of range"},
        {"objects", stageMap(kFrame, player() + girl(2) + many(399, 3, [](int id) { return object(id, "Box", 9, 9); })),
         "it has 401 objects (at most 400)"},
        {"walls", stageMap(kFrame + many(400, 2, [](int id) { return wall(id, 9, 9, 64, 32); }), player() + girl(2)),
         "it has 401 walls and markers (at most 400)"},
        {"unknown kinds", stageMap(kFrame, player() + object(2, "girl", 1, 1) + object(3, "Dragon", 1, 1) + object(4, "girl", 1, 1)),
         "stage 3: unknown object type \"girl\"; 2 object(s) skipped (2, 4)"},
    };
    // The last case must stay last: the log is cleared at the top of each pass, and the check
    // after the loop reads what that case left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        GameScene::setStageOverride(c.map);
        EXPECT_EQ(GameScene::createScene(), nullptr);
        EXPECT_EQ(m_log.count(c.line), 1u);
    }
    // Objects 2 and 4 share the kind "girl" and so share one line, while the lone "Dragon" gets
    // its own.
    EXPECT_EQ(m_log.count("unknown object type \"Dragon\"; 1 object(s) skipped (3)"), 1u);
}

// The map has three objects and two walls, the frame's included. Object cap 2 refuses it, then
// object cap 3 with wall cap 1 refuses it for its walls, and caps of exactly 3 and 2 let it start,
// so the limits are inclusive.
TEST_F(UnreadableStage, TheCapsAreSettings) {
    GameSettings& settings = GameSettings::getInstance();
    std::string map = stageMap(kFrame + wall(2, 9, 9, 64, 32), player() + girl(2) + object(3, "Star", 300, 600));
    settings.stageMaxObjects = 2;
    GameScene::setStageOverride(map);
    EXPECT_EQ(GameScene::createScene(), nullptr);
    settings.stageMaxObjects = 3;
    settings.stageMaxWalls = 1;
    EXPECT_EQ(GameScene::createScene(), nullptr);
    settings.stageMaxWalls = 2;
    EXPECT_TRUE(start(map));
}

class HostileNumbers : public StageTest {};

TEST_F(HostileNumbers, AnObjectNoStageHasIsRefusedWithOneLineAndTheRestPlays) {
    const std::string poly = "<polygon points=\"0,0 100,0 100,32 0,32\"/>";
    // Not every number here is too big for a float: 1e20 and -5 both fit, so these cases need a
    // range check and not just a check for infinity.
    struct Case {
        const char* what;
        std::string polygon;  // one more polygon, or ""
        std::string object;   // one more object, or ""
    } cases[] = {
        {"girl at x 1e39", "", raw("Girl", "1e39", "300")},
        {"box at y -1e39", "", raw("Box", "300", "-1e39")},
        {"an object 1e39 high", "", raw("Star", "300", "300", "1e39")},
        {"wall at x 1e39", "\n  <object id=\"9\" x=\"1e39\" y=\"600\">" + poly + "</object>", ""},
        {"wall point 1e39", "\n  <object id=\"9\" x=\"100\" y=\"600\"><polygon points=\"0,0 1e39,0 0,32\"/></object>",
         ""},
        {"wall time 1e39",
         wall(9, 100, 600, 100, 32, property("before", "int", "1") + property("time", "float", "1e39")) +
             wall(10, 300, 600, 100, 32, property("after", "int", "1")),
         ""},
        {"wall back -5",
         wall(9, 100, 600, 100, 32, property("before", "int", "1") + property("back", "float", "-5")) +
             wall(10, 300, 600, 100, 32, property("after", "int", "1")),
         ""},
        {"switch limit 1e39", "",
         object(9, "Toggle", 300, 600, property("trigger", "int", "1") + property("limit", "float", "1e39"))},
        {"gear speed 1e20", "", object(9, "Gear", 300, 600, property("speed", "float", "1e20"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        GameScene* game = start(stageMap(kFrame + c.polygon, player() + girl(2) + c.object));
        ASSERT_TRUE(game);
        EXPECT_EQ(m_log.count("refused"), 1u);
        EXPECT_EQ(game->getObjects().size(), 2u);  // the player and the good girl
        // Only the frame's wall may remain. The time and back cases add two walls, 9 with "before"
        // and 10 with the matching "after"; refusing 9 must leave 10 out as well, still with a
        // single refusal logged.
        EXPECT_EQ(game->getWalls().size(), 1u);
        // Runs the simulation without a shot, so the stage must still be undecided afterwards:
        // dropping an object may neither win nor lose it.
        m_harness.advanceSeconds(2);
        EXPECT_EQ(game->getResult(), GameScene::Result::kUnfinished);
    }
}

TEST_F(HostileNumbers, MasterSizesBeyondAnyScreenAreNotTaken) {
    GameManager* state = GameManager::sharedGameManager();
    state->editMaster().parameters["fuguNormal"] = 1e30f;
    // Makes sure the entry exists before its width is edited, so the case alters a real obstacle
    // and not a missing key.
    ASSERT_TRUE(state->getJammers().count("macho"));
    state->editMaster().jammers["macho"].width = 1000000000;
    state->setDefArrow(2000000000);
    GameScene* game =
        start(stageMap(kFrame, player() + girl(2) + object(3, "Fugu", 300, 600) +
                                   object(4, "Obstacle", 600, 600, property("obsType", "string", "macho"))));
    ASSERT_TRUE(game);
    // Objects keep the map's order: player 0, girl 1, Fugu 2, Obstacle 3.
    auto* fugu = dynamic_cast<Fugu*>(game->getObjects()[2]);
    auto* obstacle = dynamic_cast<Obstacle*>(game->getObjects()[3]);
    ASSERT_TRUE(fugu && obstacle);
    EXPECT_TRUE(m_log.contains("fuguNormal = "));
    EXPECT_LT(fugu->getNormalSize(), 1000);
    // Unlike a refused object, the obstacle keeps its place in the list and only lacks a layout,
    // so code that walks the objects has to expect null here.
    EXPECT_EQ(obstacle->getLayout(), nullptr);  // left out
    EXPECT_TRUE(m_log.contains("out of range; the obstacle is left out"));
    // The player names no arrow count, so the default of 2000000000 set above would apply; 5 is
    // used in its place.
    EXPECT_EQ(game->getPlayer()->getArrowCount(), 5);
    // Steps the scene for a second with the obstacle that has no layout still in the list.
    m_harness.advanceSeconds(1);
}

}  // namespace
}  // namespace stagetest
