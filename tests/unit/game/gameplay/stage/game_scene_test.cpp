// The game scene: loading a stage, aiming and shooting, contacts, clearing and failing, pausing.
#include "StageFixture.h"

#include <cmath>

#include "data/sqliteDAO.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "gameplay/Arrow.h"
#include "gameplay/Box.h"
#include "gameplay/GirlObject.h"
#include "gameplay/StageOverlays.h"
#include "gameplay/Wall.h"

namespace stagetest {
namespace {

using engine::Vec2;

// The player near the bottom middle (Tiled y 1300: 418 on screen), a floor and side walls.
const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);

// Without an "arrow" property the map leaves the arrow count open; tests that depend on an exact
// number pass it in `properties`.
std::string playerAt(int id, float x = 448, const std::string& properties = "") {
    return object(id, "Player", x, 1300, properties);
}

// The first argument is the Tiled object id, while the "id" property names the girl's record, so
// all girls made here share record 1.
std::string girlAt(int id, float x, float y) { return object(id, "Girl", x, y, property("id", "int", "1")); }

// Adds nothing to the fixture; the class exists because the test framework names the suite after
// it.
class Stage : public StageTest {};

TEST_F(Stage, ObjectsAreNumberedInDocumentOrderUnknownKindsIncluded) {
    GameScene* game = start(stageMap(kFrame, playerAt(1) + girlAt(2, 200, 300) + object(3, "Dragon", 100, 100) +
                                                 girlAt(4, 600, 300) + object(5, "Box", 700, 700, property("boxType", "string", "Apple")) +
                                                 object(6, "Dragon", 100, 200)));
    ASSERT_TRUE(game);
    std::vector<int> ids;
    for (GameObject* o : game->getObjects()) ids.push_back(o->getTiledId());
    // The skipped objects 3 and 6 leave gaps in the ids but not in the list: the girl with Tiled
    // id 4 sits at index 2. Tests that index `getObjects()` count known objects only.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5}));
    // One line for the kind, naming both of its objects.
    EXPECT_EQ(m_log.count("unknown object type \"Dragon\""), 1u);
    EXPECT_TRUE(m_log.contains("2 object(s) skipped (3, 6)"));
    EXPECT_EQ(game->getWalls().size(), 3u);
    EXPECT_EQ(GameManager::sharedGameManager()->stageGirls.size(), 2u);
}

TEST_F(Stage, MotionGroupsMoveWallsAndTheirObjectsTogether) {
    // Walls pair up by number: the wall with "before" 1 travels to the place of the one with
    // "after" 1, here from x 300 to x 500 in 2 seconds.
    std::string moving = wall(4, 300, 600, 128, 32, property("before", "int", "1") + property("time", "int", "2")) +
                         wall(5, 500, 600, 128, 32, property("after", "int", "1"));
    // The same pairing for group 2, but with an "event" number; no switch in this map triggers 7,
    // so this wall has to stay.
    std::string waiting = wall(6, 300, 900, 128, 32, property("before", "int", "2") + property("event", "int", "7")) +
                          wall(7, 500, 900, 128, 32, property("after", "int", "2"));
    GameScene* game = start(stageMap(kFrame + moving + waiting,
                                     playerAt(1) + object(2, "Box", 300, 500, property("boxType", "string", "Apple") +
                                                                                  property("after", "int", "1")) +
                                         girlAt(3, 100, 1300)));
    ASSERT_TRUE(game);
    ASSERT_EQ(game->getWalls().size(), 5u);  // the two "after" markers are no walls
    // Indices 0 to 2 are the frame's walls, and the marker between the two movers takes no index,
    // so the movers are 3 and 4.
    Wall* glider = game->getWalls()[3];
    Wall* parked = game->getWalls()[4];
    GameObject* box = game->getObjects()[1];
    EXPECT_FLOAT_EQ(box->getTime(), 2);  // timing inherited from the group's wall
    // Longer than the 2 seconds of travel, so the positions are read after the movement has ended.
    m_harness.advanceSeconds(2.5);
    EXPECT_NEAR(glider->getPosition().x, 500, 0.01);      // at its "after" marker, no switch needed
    // The box starts at 284 and ends at 484, the same shift of 200 as the wall's from 300 to 500.
    // It keeps its own offset instead of jumping to the marker.
    EXPECT_NEAR(box->getPosition().x, 300 - 16 + 200, 0.01);  // moved by the group's vector
    EXPECT_NEAR(parked->getPosition().x, 300, 0.01);      // waits for switch 7
}

TEST_F(Stage, AContinueKeepsTheGirlsAlreadyHitAndARetryDoesNot) {
    GameManager* state = GameManager::sharedGameManager();
    std::string map = stageMap(kFrame, playerAt(1) + girlAt(2, 200, 300) + girlAt(3, 600, 300));
    struct Case {
        bool continued;
        bool firstHit;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        // Written again for each case, so both begin with a recorded hit and the reset flag alone
        // decides whether it survives. The 1 refers to the girl at object index 1, whose Tiled id
        // is 2.
        state->hitGirlNumbers = {1};
        state->setIsResetGirl(!c.continued);
        GameScene* game = start(map);
        ASSERT_TRUE(game);
        auto* first = dynamic_cast<GirlObject*>(game->getObjects()[1]);
        auto* second = dynamic_cast<GirlObject*>(game->getObjects()[2]);
        EXPECT_EQ(first->getIsHit(), c.firstHit);
        EXPECT_FALSE(second->getIsHit());
        EXPECT_TRUE(state->getIsResetGirl());  // only one rebuild keeps them
    }
}

TEST_F(Stage, ShotPowerAndTheScreenEdge) {
    // The power is the pull cut to a length of 380 with its direction kept. (300, 400) is 500
    // long, so it shrinks by 0.76 to (228, 304); a pull of 200 is under the limit and stays as it
    // is.
    EXPECT_FLOAT_EQ(GameScene::getShotPower(Vec2(0, 500)).y, 380);
    EXPECT_FLOAT_EQ(GameScene::getShotPower(Vec2(300, 400)).x, 228);
    EXPECT_FLOAT_EQ(GameScene::getShotPower(Vec2(0, 200)).y, 200);
    // The ray ends at the first edge of a 960 by 1704 screen. In the last case the top is reached
    // after (1704 - 100) / 2 = 802 steps, at x 900 - 802 = 98, while the left edge would take 900
    // steps. Directions need not have length one.
    struct Case {
        Vec2 from, dir, end;
    } cases[] = {{{480, 852}, {1, 0}, {960, 852}},
                 {{480, 852}, {0, -1}, {480, 0}},
                 {{100, 100}, {1, 1}, {960, 960}},
                 {{900, 100}, {-1, 2}, {98, 1704}}};  // the top edge comes before the left one
    for (const Case& c : cases) {
        Vec2 end = GameScene::getScreenEndPoint(c.from, c.dir);
        EXPECT_NEAR(end.x, c.end.x, 0.01) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(end.y, c.end.y, 0.01) << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(Stage, ReflectionMirrorsAcrossTheSurface) {
    // The result has length one whatever the lengths of `v` and `n`. For (3, 4) and normal (0, -2)
    // the mirror image is (3, -4), divided by its length 5. In the last case `v` runs along the
    // surface and comes back unchanged.
    struct Case {
        Vec2 v, n, r;
    } cases[] = {{{1, -1}, {0, 1}, {0.7071f, 0.7071f}},
                 {{1, 0}, {-1, 0}, {-1, 0}},
                 {{3, 4}, {0, -2}, {0.6f, -0.8f}},
                 {{0, 1}, {1, 0}, {0, 1}}};
    for (const Case& c : cases) {
        Vec2 r = GameScene::getReflectVector(c.v, c.n);
        EXPECT_NEAR(r.x, c.r.x, 1e-3);
        EXPECT_NEAR(r.y, c.r.y, 1e-3);
    }
}

class Aiming : public StageTest {
protected:
    /// Holds a drag of `pull` straight down from the middle for `frames`, then releases or not.
    void hold(float pull, int frames) {
        // The finger is still down when this returns, so a test can look at the line and must then
        // lift it itself, at y 852 - `pull`.
        m_harness.touchDown(Vec2(480, 852));
        for (int i = 1; i <= 6; ++i) {
            // The last of the six steps lands exactly on the full pull, which the cases right at
            // the 150 limit depend on.
            m_harness.touchMove(Vec2(480, 852 - pull * i / 6));
            m_harness.advanceFrames(1);
        }
        m_harness.advanceFrames(frames);
    }
    // Null when the stage could not be built; SetUp does not check it, so each test asserts it
    // first.
    GameScene* game = nullptr;
    void SetUp() override {
        // Has to run before the stage is built, because it imports the master data and loads the
        // physics shapes.
        StageTest::SetUp();
        // A ceiling keeps a shot straight up on the screen: the line is as long as it gets.
        game = start(stageMap(kFrame + wall(9, 0, 164, 960, 32), playerAt(1) + girlAt(2, 100, 200)));
        m_harness.advanceSeconds(1.5);  // the player is ready
    }
};

TEST_F(Aiming, TheAimLineShowsFrom150ButAShotNeedsMore) {
    ASSERT_TRUE(game && game->getPlayer());
    // All cases share one stage, so the count is carried from case to case and compared with the
    // one before, not with a fixed number.
    int arrows = game->getPlayer()->getArrowCount();
    // The two limits treat 150 differently: the line includes it, the shot does not, so a pull of
    // exactly 150 draws a line and fires nothing.
    struct Case {
        float pull;
        bool line, shot;
    } cases[] = {{149, false, false}, {150, true, false}, {152, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        hold(c.pull, 3);
        // Read while the drag is held, since the release ends the aiming.
        EXPECT_EQ(game->getAimDotCount() > 0, c.line);
        m_harness.touchUp(Vec2(480, 852 - c.pull));
        m_harness.advanceFrames(1);
        EXPECT_EQ(game->getPlayer()->getArrowCount(), arrows - (c.shot ? 1 : 0));
        arrows = game->getPlayer()->getArrowCount();
        // Gives the player time to be ready again after a shot, so the next case is not refused
        // for that reason.
        m_harness.advanceSeconds(1.5);
    }
}

TEST_F(Aiming, TheLineShowsAtMost25DotsTheLastTenFading) {
    ASSERT_TRUE(game);
    // Straight up: the flight is long enough for all of them.
    hold(380, 3);
    EXPECT_EQ(game->getAimDotCount(), 25u);
    // Indices 0 to 14 are fully opaque and 15 to 24 fade, so 14 and 15 are checked as the two
    // sides of the border. The spacing is checked for the first 15 only: their 14 gaps of 50 make
    // 700, short of the ceiling. Further on the line may fold back, and the straight distance
    // between neighbours is then less than the way along it.
    const auto& dots = game->getAimDots();
    EXPECT_EQ(dots.front()->getOpacity(), 255);
    EXPECT_EQ(dots[14]->getOpacity(), 255);
    EXPECT_LT(dots[15]->getOpacity(), 255);
    EXPECT_LT(dots.back()->getOpacity(), 10);
    // 50 apart up to the ceiling (a thousand above the bow).
    for (size_t i = 1; i < 15; ++i)
        EXPECT_NEAR(dots[i]->getPosition().distance(dots[i - 1]->getPosition()), 50, 0.5) << i;
    m_harness.touchUp(Vec2(480, 472));
}

class ClosedBox : public StageTest {};

// The inner faces are at x 384 and 552, with the player between them, and both walls reach down to
// the floor.
TEST_F(ClosedBox, TheLineStopsAfterTenBounces) {
    // A shaft 168 wide round the bow: a flat shot bounces from side to side.
    GameScene* game = start(stageMap(kFrame + wall(4, 352, 196, 32, 1308) + wall(5, 552, 196, 32, 1308),
                                     playerAt(1) + girlAt(2, 100, 200)));
    ASSERT_TRUE(game);
    m_harness.advanceSeconds(1.5);
    // The prediction is asked for directly, without a drag. The pull is almost flat (380 across,
    // 10 up), so the side walls take the bounces.
    FlightPredictor::Flight flight = game->predictFlight(Vec2(380, 10));
    EXPECT_EQ(flight.bounces, 10);
    // Adds up the straight pieces between the points of the path, which gives the length flown
    // with every turn included; the distance from start to end would be far shorter.
    float flown = 0;
    for (size_t i = 1; i < flight.path.size(); ++i) flown += flight.path[i].distance(flight.path[i - 1]);
    EXPECT_LT(flown, 1250) << "cut at the eleventh bounce, not by its length";
}

TEST_F(Aiming, PausingWhileDrawingStopsThePullSound) {
    ASSERT_TRUE(game);
    // Installed before the drag begins, so the request for the pull sound is recorded and its id
    // can be looked up.
    engine::SilentAudioBackend* audio = engine::AudioEngine::useSilentBackend();
    ASSERT_TRUE(audio);
    hold(300, 3);
    // Stays 0 if no pull sound was requested, which the assertion below reports; with several
    // requests the latest id is kept.
    int pull = 0;
    for (const auto& r : audio->requests(engine::SilentAudioBackend::Kind::PlayEffect))
        if (r.path.find("se_pull") != std::string::npos) pull = r.id;
    ASSERT_NE(pull, 0);
    EXPECT_TRUE(audio->isEffectPlaying(pull));
    game->pushMenu(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(audio->isEffectPlaying(pull));
    // The finger lifts only after the pause. A pull of 300 would be enough for a shot, so an
    // unchanged arrow count shows that the pause cancelled it.
    m_harness.touchUp(Vec2(480, 552));
    EXPECT_EQ(game->getPlayer()->getArrowCount(), game->getPlayer()->getInitialArrowCount());  // no shot while paused
}

class Outcomes : public StageTest {};

// Out of arrows and out of girls at once: the clear has to win over the failure that an empty
// quiver would otherwise mean.
TEST_F(Outcomes, TheLastArrowHittingTheLastGirlClears) {
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + girlAt(2, 448, 500)));
    ASSERT_TRUE(game);
    play({{90, 380}}, 600);
    EXPECT_EQ(game->getPlayer()->getArrowCount(), 0);
    EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
}

// The clear screen as the stage drives it: each call with the frame it came in.
class RecordingOverlay : public engine::Node, public ClearOverlay {
public:
    // Visibility is stored at the moment of the call, because the overlay is hidden for the early
    // calls and shown for a later one.
    struct Call {
        std::string name;
        uint64_t frame;
        bool visible;
    };
    // The class is both the node and the overlay interface, so it hands out itself.
    engine::Node* getOverlayNode() override { return this; }
    void initGirlAnim(int) override { note("girls"); }
    void initCountAnim(float gain, float totalBefore) override {
        note("count");
        counted = {gain, totalBefore};
    }
    void initUIforTutorial(int) override { note("tutorial"); }
    engine::Node* getNextButton(int) override { return nullptr; }
    // Callbacks passed to this and to `setOnComplete` are dropped, so nothing that waits for them
    // runs. The empty methods leave no entry either, and the test's count of calls covers only
    // those that use `note`.
    void setTutorialAnim(std::function<void()>) override {}
    void setOnComplete(std::function<void()>) override {}
    void startAnimation() override { note("start"); }
    void pushStageNext(engine::Ref*, TouchType) override {}
    void pushGacha(engine::Ref*, TouchType) override {}

    std::vector<Call> calls;
    // Starts at -1 so that a count that never came differs from a count of zero.
    std::pair<float, float> counted{-1, -1};

private:
    void note(const char* name) {
        calls.push_back({name, engine::Director::getInstance()->getTotalFrames(), isVisible()});
    }
};

// The winning hit's frame records the clear and nothing more: the screen's count (from the
// hearts before the clear) is set up in a later frame, and the screen shows half a second on.
TEST_F(Outcomes, TheClearScreenIsSetUpAfterTheWinningHitsFrameAndShowsHalfASecondOn) {
    // The overlay factories are shared by all stages, so the installed set is kept here and put
    // back below.
    const StageOverlays before = StageOverlays::get();
    RecordingOverlay* overlay = nullptr;
    // The factory writes the local pointer by reference when the stage asks for its clear screen,
    // giving the test access to the overlay the stage uses.
    StageOverlays::install(
        {[&overlay]() -> ClearOverlay* { return overlay = engine::createWithInit<RecordingOverlay>(); }, nullptr,
         nullptr});
    const int hearts = game()->getHeart();
    GameScene* stage = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + girlAt(2, 448, 500)));
    // Restored right after the stage is built and before any assertion can leave the test, so the
    // factory with its reference to a local never outlives it.
    StageOverlays::install(before);
    ASSERT_TRUE(stage && overlay);
    overlay->calls.clear();  // the stage's girls are put in at its start
    play({{90, 380}}, 600);
    ASSERT_EQ(stage->getResult(), GameScene::Result::kCleared);
    // `play` stops in the frame in which the stage ends, so this is the frame of the winning hit.
    const uint64_t hit = engine::Director::getInstance()->getTotalFrames();
    EXPECT_TRUE(overlay->calls.empty());
    m_harness.advanceSeconds(1);
    ASSERT_EQ(overlay->calls.size(), 3u);
    EXPECT_EQ(overlay->calls[0].name, "count");
    EXPECT_EQ(overlay->calls[1].name, "tutorial");
    EXPECT_EQ(overlay->calls[2].name, "start");
    // Strictly later than the hit, so setting up the count in the winning frame would fail here.
    EXPECT_GT(overlay->calls[0].frame, hit);
    EXPECT_LT(overlay->calls[0].frame, overlay->calls[2].frame);
    EXPECT_FALSE(overlay->calls[0].visible);
    EXPECT_TRUE(overlay->calls[2].visible);
    // Half a second at 60 frames a second is 30 frames, with 2 frames of slack either way.
    EXPECT_NEAR(static_cast<double>(overlay->calls[2].frame - hit), 30, 2);
    // The second value is the total from before the clear, so it must match the hearts read before
    // the stage started.
    EXPECT_EQ(overlay->counted.second, static_cast<float>(hearts));
    EXPECT_GT(overlay->counted.first, 0);
}

// The shot leans right at 60 degrees while the girl is far to the left. 900 frames is an upper
// bound only, as `play` returns when the stage ends.
TEST_F(Outcomes, MissingWithTheLastArrowFails) {
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + girlAt(2, 100, 300)));
    ASSERT_TRUE(game);
    play({{60, 380}}, 900);
    EXPECT_EQ(game->getResult(), GameScene::Result::kFailed);
}

// There is a single arrow, so both girls can be hit only if it flies on past the first.
TEST_F(Outcomes, AStarArrowPassesThroughGirlsAndAllCount) {
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + object(2, "Star", 480, 1000) +
                                                 girlAt(3, 448, 700) + girlAt(4, 448, 300)));
    ASSERT_TRUE(game);
    play({{90, 380}}, 600);
    EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
}

// The girl is 48 to the right of the bomb at the same height, close enough for the blast to reach
// her.
TEST_F(Outcomes, ABlastReachingTheLastGirlClears) {
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + object(2, "Bomb", 512, 700) +
                                                 girlAt(3, 560, 700)));
    ASSERT_TRUE(game);
    play({{90, 380}}, 600);
    EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
}

TEST_F(Outcomes, EventGirlsWithoutARecordAreTheFeaturedGirlAndEachScores) {
    GameManager* state = GameManager::sharedGameManager();
    // The featured girl comes from the ranking data; it must be a real id, or the comparison below
    // would prove little.
    int target = state->getRanking(1).targetId;
    ASSERT_GT(target, 0);
    // Set before the stage is built, since the girls get their records while it loads.
    state->setIsEventStage(true);
    state->addUserRanking(1);
    // Read after the user's ranking entry is added, so the difference at the end comes from this
    // stage alone.
    int before = state->getRankingScore(1);
    // Girls with no "id" property; their Tiled object ids (2, 3) must not be taken for records.
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "1")) + object(2, "Girl", 448, 500) +
                                                 object(3, "Girl", 448, 300)));
    ASSERT_TRUE(game);
    for (GameObject* o : game->getObjects()) {
        auto* girl = dynamic_cast<GirlObject*>(o);
        if (!girl) continue;
        EXPECT_EQ(state->getGirl(girl->getId()).csbId, target);
        girl->onHit();  // how she is hit does not matter here
    }
    // One frame lets the scene act on both hits; each girl then adds one point, which makes the 2
    // expected below.
    m_harness.advanceFrames(1);
    ASSERT_EQ(game->getResult(), GameScene::Result::kCleared);
    EXPECT_EQ(state->getRankingScore(1), before + 2);
}

// The header of an event stage names the event; a normal stage's shows its number alone.
TEST_F(Outcomes, TheHeaderNamesTheEventOnAnEventStageOnly) {
    GameManager* state = GameManager::sharedGameManager();
    const std::string eventName = state->getRanking(1).rankingName;
    // An empty name would make the event header look like the normal one, and the test could not
    // tell them apart.
    ASSERT_FALSE(eventName.empty());
    for (bool event : {true, false}) {
        SCOPED_TRACE(event ? "event stage" : "normal stage");
        state->setIsEventStage(event);
        GameScene* game = start(stageMap(kFrame, playerAt(1) + girlAt(2, 448, 500)));
        ASSERT_TRUE(game);
        // `start` replaces `m_scene`, so the label has to be looked up again in each pass.
        auto* label = dynamic_cast<engine::ui::Text*>(m_scene->getChildByName("//event_name"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->isVisible(), event);
        EXPECT_EQ(label->getString(), event ? eventName : "");
    }
}

TEST_F(Outcomes, AContactWithAnUnknownObjectIsLoggedAndIgnored) {
    GameScene* game = start(stageMap(kFrame, playerAt(1) + girlAt(2, 448, 500)));
    ASSERT_TRUE(game);
    // The lookup is called directly with an id that is not in the map, which gives null and a log
    // line instead of a crash.
    EXPECT_EQ(game->getObjectByTiledId(99), nullptr);
    EXPECT_TRUE(m_log.contains("error : no object tiled id = 99"));
}

TEST_F(Outcomes, FirstClearEarnsTheStageHeartsAndLaterClearsTheSmallerReward) {
    GameManager* state = GameManager::sharedGameManager();
    // The row gives stage 3, the number set by the fixture, 4 hearts for the first clear and 1 for
    // later ones. From 10 hearts that makes 14, then 15.
    sqliteDAO::getInstance(sqliteDAO::kStage)->replaceBySentence("id, areaId, heart, cleardHeart", "3, 1, 4, 1");
    // Outside the reminder question's stages: its popup would hold the count back.
    state->editMaster().parameters["pushEndStage"] = 0;
    state->setHeart(10);
    std::string map = stageMap(kFrame, playerAt(1) + girlAt(2, 448, 500));
    // The order matters: the second pass earns the smaller reward because the first has recorded
    // the clear.
    for (int expected : {14, 15}) {
        GameScene* game = start(map);
        ASSERT_TRUE(game);
        play({{90, 380}}, 600);
        ASSERT_EQ(game->getResult(), GameScene::Result::kCleared);
        // The hearts are added after the stage has ended, so the test waits before it reads them.
        m_harness.advanceSeconds(6);
        EXPECT_EQ(state->getHeart(), expected);
        EXPECT_EQ(state->userStages[3].id, 3);
    }
}

TEST_F(Outcomes, EveryStageStartsWithoutTheLastStagesObstacleForTheFailedScreen) {
    GameManager* state = GameManager::sharedGameManager();
    GameScene* game = start(stageMap(kFrame, playerAt(1) + girlAt(2, 100, 200) +
                                                 object(3, "Obstacle", 600, 600, property("obsType", "string", "macho"))));
    ASSERT_TRUE(game);
    // Proves that the first stage filled the data; otherwise the empty values after the second
    // stage would say nothing.
    ASSERT_FALSE(state->getFailedObsInfo().serifs.empty());
    // A stage without obstacles: its failed screen shows the default figure, not the macho.
    game = start(stageMap(kFrame, playerAt(1) + girlAt(2, 100, 200)));
    ASSERT_TRUE(game);
    EXPECT_TRUE(state->getFailedObsInfo().serifs.empty());
    EXPECT_TRUE(state->getFailedObsInfo().csbName.empty());
}

TEST_F(Outcomes, PauseFreezesTheStageAndCloseRestoresOnlyWhatWasOn) {
    // A box straight above the player is opened by the first arrow before the pause.
    GameScene* game = start(stageMap(kFrame, playerAt(1, 448, property("arrow", "int", "3")) + girlAt(2, 100, 200) +
                                                 object(3, "Box", 464, 900, property("boxType", "string", "Apple"))));
    ASSERT_TRUE(game);
    auto* box = dynamic_cast<Box*>(game->getObjects()[2]);
    ASSERT_TRUE(box && box->getPhysicsBody());
    // With 0 frames `play` only adds the driver, and the time is then advanced by hand, because
    // the test needs fixed moments rather than the end of the stage.
    play({{90, 380}}, 0);
    m_harness.advanceSeconds(3);
    ASSERT_FALSE(box->isVisible());
    // The box's body is off before the pause, so a resume that simply switched on every body would
    // be caught at the end.
    ASSERT_FALSE(box->getPhysicsBody()->isEnabled());
    play({{80, 380}}, 0);
    m_harness.advanceSeconds(1);
    ASSERT_EQ(game->getPlayer()->getArrows().size(), 2u);
    // The arrows are ordered by number, so the last entry is the second shot, still in flight; the
    // first one stays in the collection after its hit.
    Arrow* arrow = game->getPlayer()->getArrows().rbegin()->second;
    game->pushMenu(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(game->isPaused());
    // A copy of the position, compared once after a second of pause and again after the resume.
    Vec2 frozen = arrow->getPosition();
    m_harness.advanceSeconds(1);
    EXPECT_EQ(arrow->getPosition().x, frozen.x);
    EXPECT_EQ(arrow->getPosition().y, frozen.y);
    for (GameObject* o : game->getObjects())
        if (o->getPhysicsBody()) {
            EXPECT_FALSE(o->getPhysicsBody()->isEnabled());
        }
    EXPECT_FALSE(game->onTouchBegan(nullptr));  // no aiming while paused
    game->pushClose(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(game->isPaused());
    m_harness.advanceFrames(5);
    EXPECT_NE(arrow->getPosition().y, frozen.y);
    // The opened box stays gone; everything that was on is on again.
    EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
    for (GameObject* o : game->getObjects())
        if (o != box && o->getPhysicsBody()) {
            EXPECT_TRUE(o->getPhysicsBody()->isEnabled()) << o->getTiledId();
        }
}

}  // namespace
}  // namespace stagetest
