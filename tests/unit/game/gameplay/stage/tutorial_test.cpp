// The tutorial of the first two stages, on the real game scene and the shipped maps: its words,
// its hands, the touch hints, the free arrows, and the progress a clear moves on.
#include "StageFixture.h"

#include "designer/ShotPlan.h"
#include "engine/ui/Text.h"
#include "gameplay/Arrow.h"
#include "gameplay/TutorialGuide.h"

namespace stagetest {
namespace {

// Plays the tutorial of stages 1 and 2 on the running game scene and checks its labels, hands,
// arrow count and progress. startTutorialStage puts the progress and the stage number into the
// shared GameManager first and only then starts the map. The helpers look up the guide's nodes by
// name, and labels are compared with the word stored under a key, so a test does not depend on the
// wording. Input and time go through the harness, while whole solutions are replayed from the
// stored shot plans.
class Tutorial : public StageTest {
protected:
    GameScene* startTutorialStage(int stage, TutorialProgress progress) {
        GameManager* game = GameManager::sharedGameManager();
        game->resetTutorialProgress(progress);
        game->setStageNumber(stage);
        return start(
            readFile(std::string(PELTO_SOURCE_DIR) + "/assets/stages/normal/" + std::to_string(stage) + ".tmx"));
    }

    // A missing layer, holder or label gives "(no label)" instead of a null access, so a failed
    // comparison prints a readable difference.
    static std::string message(GameScene* scene, const char* holder = "Node_10", const char* label = "Text") {
        engine::Node* layer = scene->getTutorialGuide().getLayer();
        engine::Node* node = layer ? layer->getChildByName(holder) : nullptr;
        auto* text = dynamic_cast<engine::ui::Text*>(node ? node->getChildByName(label) : nullptr);
        return text ? text->getString() : "(no label)";
    }

    static std::string word(const char* key) { return GameManager::sharedGameManager()->getWord(key); }

    static engine::Node* bubbleOf(GameScene* scene) {
        engine::Node* layer = scene->getTutorialGuide().getLayer();
        engine::Node* holder = layer ? layer->getChildByName("Node_10") : nullptr;
        return holder ? holder->getChildByName("bubble") : nullptr;
    }
    // Converts two opposite corners and takes the minimum and the absolute difference, so a
    // mirrored node still gives a positive size: corners at x 300 and 200 give x 200 and width
    // 100. For a rotated node this is the box of that one diagonal, not the full bounds.
    static engine::Rect worldBox(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // Walks the tree depth first, so arrows are found at whatever depth they hang. The visitor
    // must not add or remove nodes, because the loops are still going through the child lists.
    static void forEachArrow(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
        for (engine::Node* child : node->getChildren()) {
            if (dynamic_cast<Arrow*>(child)) visit(child);
            forEachArrow(child, visit);
        }
    }

    // The plan is stored beside the map under the same stage number. A changed map needs a plan
    // that still clears it, since two tests require the result kCleared.
    std::vector<Shot> storedSolution(int stage) {
        std::vector<Shot> shots;
        std::string error;
        ShotPlan::parse(
            readFile(std::string(PELTO_SOURCE_DIR) + "/assets/stages/normal/" + std::to_string(stage) + ".solution"),
            shots, error);
        return shots;
    }
};

TEST_F(Tutorial, TheFirstStageShowsTheDragAndATouchHidesIt) {
    GameScene* game = startTutorialStage(1, kTutorialNone);
    ASSERT_TRUE(game && game->getTutorialGuide().isActive());
    // If the word were empty, an empty label would pass the next comparison, so the key must have
    // text first.
    ASSERT_FALSE(word("tutorial2").empty());
    EXPECT_EQ(message(game), word("tutorial2"));
    engine::Node* hand = game->getTutorialGuide().getHand();
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->isVisible());
    engine::Vec2 before = hand->getPosition();
    m_harness.advanceSeconds(1.5);
    EXPECT_NE(hand->getPosition(), before);  // it shows the drag
    EXPECT_TRUE(game->getTutorialGuide().getObstacleHands().empty());
    // The hint comes with any touch.
    m_harness.touchDown(engine::Vec2(480, 852));
    m_harness.touchUp(engine::Vec2(480, 852));
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(message(game), word("tutorial3"));
}

TEST_F(Tutorial, TheSecondStagePointsAtEachObstacleUntilATouch) {
    GameScene* game = startTutorialStage(2, kTutorialFirstClear);
    ASSERT_TRUE(game && game->getTutorialGuide().isActive());
    const auto& hands = game->getTutorialGuide().getObstacleHands();
    size_t obstacles = 0;
    // Each comparison adds 0 or 1, which counts the obstacles on the map itself. The count must be
    // above zero, or a guide without hands would match a map without obstacles.
    for (GameObject* o : game->getObjects())
        obstacles += o->getCategory() == Category::Obstacle;
    ASSERT_GT(obstacles, 0u);
    EXPECT_EQ(hands.size(), obstacles);
    EXPECT_FALSE(game->getTutorialGuide().getHand()->isVisible());
    EXPECT_EQ(message(game), word("tutorial6"));
    m_harness.advanceSeconds(1.5);
    m_harness.touchDown(engine::Vec2(480, 852));
    m_harness.touchUp(engine::Vec2(480, 852));
    for (engine::Node* hand : hands)
        EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(message(game), word("tutorial7"));
}

TEST_F(Tutorial, ArrowsAreFreeAndAClearMovesTheProgressOn) {
    struct Case {
        int stage;
        TutorialProgress progress;
        int after;
    } cases[] = {{1, kTutorialNone, kTutorialFirstClear}, {2, kTutorialFirstClear, kTutorialDone}};
    // Each row sets its own starting progress, so stage 2 does not rely on the clear of stage 1
    // just before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        GameScene* game = startTutorialStage(c.stage, c.progress);
        ASSERT_TRUE(game && game->getPlayer());
        int arrows = game->getPlayer()->getArrowCount();
        // A miss first: the tutorial's arrows do not run out.
        play({{270, 380}}, 0);
        m_harness.advanceSeconds(2);
        EXPECT_EQ(game->getPlayer()->getArrowCount(), arrows);
        play(storedSolution(c.stage), 900);
        ASSERT_EQ(game->getResult(), GameScene::Result::kCleared);
        EXPECT_EQ(message(game), word("tutorial4"));  // the girl was hit
        EXPECT_EQ(GameManager::sharedGameManager()->getTutorialProgress(), c.after);
    }
}

// The guides never hide the play: stage 1's demonstrating hand stays clear of the message it
// demonstrates, and on stage 2 no arrow of the stored solution flies under the bubble.
TEST_F(Tutorial, TheHandAndTheBubbleStayOffTheMessageAndTheFlight) {
    GameScene* first = startTutorialStage(1, kTutorialNone);
    ASSERT_TRUE(first && first->getTutorialGuide().isActive());
    engine::Node* bubble = bubbleOf(first);
    engine::Node* hand = first->getTutorialGuide().getHand();
    ASSERT_TRUE(bubble && hand);
    // These are 480 single frames, checked one by one, so an overlap in the middle of the hand's
    // movement is caught as well as one at its ends.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        m_harness.advanceFrames(1);
        ASSERT_FALSE(worldBox(hand).intersectsRect(worldBox(bubble))) << "frame " << frame;
    }

    GameScene* second = startTutorialStage(2, kTutorialFirstClear);
    ASSERT_TRUE(second && second->getTutorialGuide().isActive());
    bubble = bubbleOf(second);
    // The driver shoots from inside the scene, which leaves the test in control between frames to
    // look at the arrows in flight.
    m_scene->addChild(StageDriver::create(storedSolution(2)));
    int seen = 0;
    for (int frame = 0; frame < 900 && !second->isEnded(); ++frame) {
        m_harness.advanceFrames(1);
        const engine::Rect box = worldBox(bubble);
        forEachArrow(second, [&](engine::Node* arrow) {
            ++seen;
            // An arrow's position is in its parent's space, so the parent converts it before it is
            // compared with the world box. Only this point is tested, not the arrow's outline.
            engine::Vec2 at = arrow->getParent()->convertToWorldSpace(arrow->getPosition());
            EXPECT_FALSE(box.containsPoint(at)) << "frame " << frame << " at " << at.x << "," << at.y;
        });
    }
    // This counts arrow sightings per frame, not arrows: one arrow present for 20 frames adds 20.
    // Without it the test would pass when no arrow was found.
    EXPECT_GT(seen, 30);
    EXPECT_EQ(second->getResult(), GameScene::Result::kCleared);
}

}  // namespace
}  // namespace stagetest
