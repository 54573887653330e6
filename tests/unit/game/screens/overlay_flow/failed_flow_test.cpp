// The failed screen over a real stage: retry builds the stage afresh with no girl hit, a paid
// continue rebuilds it keeping the girls already hit, both with taps on the screen's buttons.
// A test program of its own: the stage fixture's data folder is not the overlay fixture's.
#include <gtest/gtest.h>

#include "gameplay/GirlObject.h"
#include "screens/FailedScreen.h"
#include "unit/game/gameplay/stage/StageFixture.h"

namespace {


class FailedFlow : public stagetest::StageTest {
protected:
    void tapWidget(engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Size size = widget->getContentSize();
        m_harness.tap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
        m_harness.advanceSeconds(0.6);
    }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->getChildByName("//" + name) : nullptr;
    }
};

std::string frame() {
    using namespace stagetest;
    return wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);
}

std::string objects() {
    using namespace stagetest;
    std::string girl = property("id", "int", "1");
    return object(1, "Player", 448, 1300) + object(2, "Girl", 200, 300, girl) + object(3, "Girl", 600, 300, girl);
}

TEST_F(FailedFlow, RetryStartsWithNoGirlHitAndAPaidContinueKeepsThem) {
    GameManager* state = GameManager::sharedGameManager();
    const std::pair<bool, const char*> cases[] = {{false, "retry"}, {true, "continue"}};
    for (const auto& [continued, name] : cases) {
        SCOPED_TRACE(name);
        state->setHeart(5);
        state->setContinueCost(3);
        state->setIsResetGirl(true);
        GameScene* game = start(stagetest::stageMap(frame(), objects()));
        ASSERT_TRUE(game);
        // The first girl was hit before the arrows ran out.
        state->hitGirlNumbers = {1};
        game->onGameFailed();
        m_harness.advanceSeconds(1.5);
        auto* failed = dynamic_cast<FailedScreen*>(find(m_scene, "failed"));
        ASSERT_NE(failed, nullptr);
        if (continued) {
            tapWidget(find(failed, "btn_heart"));
            tapWidget(find(failed, "btn_yes"));
        } else {
            tapWidget(find(failed, "btn_retry"));
        }
        m_harness.advanceFrames(2);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, m_scene);
        GameScene* again = StageDriver::findGameScene(running);
        ASSERT_NE(again, nullptr);
        auto* first = dynamic_cast<GirlObject*>(again->getObjects()[1]);
        auto* second = dynamic_cast<GirlObject*>(again->getObjects()[2]);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->getIsHit(), continued);
        EXPECT_FALSE(second->getIsHit());
        EXPECT_EQ(state->getHeart(), continued ? 2 : 5);
        EXPECT_EQ(state->getVisibleRect(), 0);
        m_scene = running;
    }
}

}  // namespace
