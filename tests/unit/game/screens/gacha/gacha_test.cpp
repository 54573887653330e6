// The gacha through the real scene: the weighted draw, the lever, the copies and evolutions,
// the result buttons, the tutorial gacha, hearts short of the cost, an empty pool, a video that
// brings the hearts up, and a draw cut off by closing the window, by a kill, or by a save that fails.
#include "data/DatabaseStatus.h"
#include "data/TimeUtil.h"
#include "engine/render/Image.h"
#include "lifecycle/AppDelegate.h"
#include "ui/PopupHeartShortage.h"
#include "unit/game/screens/gacha/GachaFixture.h"

namespace {

using gachatest::GachaTest;

TEST_F(GachaTest, WeightsThreeToOneDrawTheFirstAboutThreeTimesInFour) {
    game()->setHeart(100);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    game()->editMaster().gachaPool.clear();
    game()->editMaster().gachaPool.add(1, 3);
    game()->editMaster().gachaPool.add(4, 1);
    engine::Log::setQuiet(true);
    int first = 0, second = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        int id = gacha->getGachaResult();
        first += id == 1;
        second += id == 4;
    }
    EXPECT_EQ(first + second, draws);
    // 4000 draws: the standard deviation of the share is under 0.007.
    EXPECT_NEAR(static_cast<double>(first) / draws, 0.75, 0.03);
}

TEST_F(GachaTest, AShortPullDoesNothingAndTheKnobStopsAHundredBelowRest) {
    game()->setHeart(20);
    own(1, 1);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    ASSERT_TRUE(gacha->isLeverLocated());
    engine::Vec2 rest = gacha->getKnobRest();
    engine::Vec2 at = gacha->getKnob()->getParent()->convertToWorldSpace(rest);
    m_harness.touchDown(at);
    m_harness.touchMove({at.x, at.y - 900});
    EXPECT_FLOAT_EQ(gacha->getKnob()->getPositionY(), rest.y - 100);
    m_harness.touchMove({at.x, at.y - 200});  // about 41 on the pull measure
    m_harness.touchUp({at.x, at.y - 200});
    m_harness.advanceFrames(2);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseReady);
    EXPECT_EQ(game()->getHeart(), 20);
    EXPECT_EQ(countOf(1), 1);
    EXPECT_FLOAT_EQ(gacha->getKnob()->getPositionY(), rest.y);
}

// Without sound a player still sees when letting go will draw: past the threshold the knob
// swells and the line turns gold; short of it, and once let go, the lever looks as at rest.
TEST_F(GachaTest, TheLeverLightsUpOnlyWhileThePullIsLongEnough) {
    game()->setHeart(20);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    engine::Node* knob = gacha->getKnob();
    ASSERT_NE(knob, nullptr);
    engine::Node* line = find(gacha->getRootNode(), "gacha_arrow_line01");
    const float rest = knob->getScale();
    engine::Vec2 at = knob->getParent()->convertToWorldSpace(knob->getPosition());
    m_harness.touchDown(at);
    struct Step { float down; bool lit; };
    for (Step step : {Step{200, false}, Step{420, true}, Step{250, false}}) {
        SCOPED_TRACE(step.down);
        m_harness.touchMove({at.x, at.y - step.down});
        m_harness.advanceFrames(1);
        EXPECT_EQ(knob->getScale() > rest, step.lit);
        EXPECT_EQ(line->getColor() != engine::Color3B::white(), step.lit);
    }
    m_harness.touchUp({at.x, at.y - 250});
    m_harness.advanceFrames(1);
    EXPECT_FLOAT_EQ(knob->getScale(), rest);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseReady);
}

TEST_F(GachaTest, TheThirdCopyUnlocksTheEvolutionOnceAndTakeCharacterPicksIt) {
    game()->setHeart(20);
    own(1, 2);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseDrawing);
    EXPECT_EQ(game()->getHeart(), 15);
    waitForResult(gacha);
    EXPECT_EQ(countOf(1), 3);
    EXPECT_EQ(countOf(2), 1);
    EXPECT_TRUE(game()->userCharacters[2].isNew);
    EXPECT_EQ(gacha->getShownId(), 2);
    EXPECT_EQ(textOf(gacha->getRootNode(), "coment"), "おや、" + game()->getCharacter(1).name + "の様子が…");
    EXPECT_EQ(textOf(find(gacha->getRootNode(), "result_get_2"), "main_name"), game()->getCharacter(2).name);

    tapNode(find(gacha->getRootNode(), "btn_move_chara"));
    m_harness.advanceSeconds(1.0);
    EXPECT_EQ(game()->getCurrentCharaId(), 2);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);

    // The fourth copy unlocks nothing more: the evolution is owned by now.
    GachaScene* again = openGacha();
    ASSERT_NE(again, nullptr);
    pullToDraw(again);
    waitForResult(again);
    EXPECT_EQ(countOf(1), 4);
    EXPECT_EQ(countOf(2), 1);
    EXPECT_EQ(again->getShownId(), 1);
    EXPECT_EQ(textOf(again->getRootNode(), "coment"), "");
}

TEST_F(GachaTest, ATapSkipsTheDrawButNotInTheTutorialGachaWhichClearsItsFlag) {
    struct Case { bool tutorial; int phaseAfterTap; };
    for (Case c : {Case{false, GachaScene::kPhaseResult}, Case{true, GachaScene::kPhaseDrawing}}) {
        SCOPED_TRACE(c.tutorial ? "tutorial gacha" : "gacha");
        game()->setHeart(20);
        game()->setIsTutorialGacha(c.tutorial);
        game()->userCharacters.clear();
        poolOf(7);
        GachaScene* gacha = openGacha();
        ASSERT_NE(gacha, nullptr);
        pullToDraw(gacha);
        m_harness.advanceFrames(30);
        m_harness.tap({480, 1300});
        m_harness.advanceFrames(1);
        EXPECT_EQ(gacha->getPhase(), c.phaseAfterTap);
        EXPECT_EQ(game()->getIsTutorialGacha(), c.tutorial);
        waitForResult(gacha);
        EXPECT_EQ(game()->getScreenName(), "GachaResult");
        EXPECT_FALSE(game()->getIsTutorialGacha());
        EXPECT_EQ(countOf(7), 1);
    }
}

// A skipped draw ends as the whole one does: no white veil left over the screen, the robot gone,
// and the header's back arrow leads to the stage select like the result's buttons.
TEST_F(GachaTest, ASkipEndsEveryPartInItsFinalStateAndTheBackArrowWorks) {
    game()->setHeart(20);
    poolOf(7);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    m_harness.advanceFrames(30);
    m_harness.tap({480, 1300});
    waitForResult(gacha);
    ASSERT_EQ(game()->getScreenName(), "GachaResult");
    engine::Node* flash = find(gacha->getRootNode(), "flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(!flash->isVisible() || flash->getOpacity() == 0) << "opacity " << int(flash->getOpacity());
    EXPECT_FALSE(find(gacha->getRootNode(), "girl_robo")->isVisible());
    // The lever's cord, head and knob fade with it: nothing of it shows between card and buttons.
    for (const char* part : {"gacha_arrow_line01", "gacha_arrow01_0", "gacha_heart_56_0_1"})
        EXPECT_EQ(find(gacha->getRootNode(), part)->getDisplayedOpacity(), 0) << part;
    waitLock();
    tapNode(find(gacha->getRootNode(), "btn_back"));
    m_harness.advanceSeconds(1.0);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
}

TEST_F(GachaTest, HeartsShortOfTheCostHideTheLeverOfferTheVideoAndNeverSpend) {
    game()->setHeart(4);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    EXPECT_FALSE(find(gacha->getRootNode(), "arrow")->isVisible());
    EXPECT_FALSE(gacha->isLeverLocated());
    m_harness.drag({480, 480}, {480, 60});
    m_harness.advanceFrames(2);
    EXPECT_NE(gacha->getHeartShortage(), nullptr);
    EXPECT_TRUE(game()->getIsPopShow());
    gacha->playGachaAnimation();
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseReady);
    EXPECT_EQ(game()->getHeart(), 4);
    EXPECT_EQ(game()->userCharacters.count(1), 0u);
}

TEST_F(GachaTest, AVideoThatBringsTheHeartsUpLocatesTheLeverAndAPullDraws) {
    game()->setHeart(4);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    ASSERT_FALSE(gacha->isLeverLocated());
    game()->addHeart(3);  // what the video paid
    gacha->onCompleteVideo();
    m_harness.advanceSeconds(1.0);
    ASSERT_TRUE(gacha->isLeverLocated());
    EXPECT_TRUE(find(gacha->getRootNode(), "arrow")->isVisible());
    EXPECT_EQ(textOf(gacha->getRootNode(), "T_heart_00_0"), "7");
    for (auto* popup : {static_cast<engine::Node*>(find(gacha, "POP_reward_heart"))}) if (popup) popup->removeFromParent();
    game()->setIsPopShow(false);
    pullToDraw(gacha);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseDrawing);
    EXPECT_EQ(game()->getHeart(), 2);
}

// The counter drops when a draw spends, and the shortage popup (kept since an earlier showing)
// counts the same hearts as the counter above it.
TEST_F(GachaTest, TheCounterFollowsTheDrawAndTheShortagePopupAgreesWithIt) {
    game()->setHeart(3);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    m_harness.drag({480, 480}, {480, 60});
    m_harness.advanceFrames(2);
    ASSERT_NE(gacha->getHeartShortage(), nullptr);
    EXPECT_EQ(textOf(gacha->getHeartShortage(), "heart_text"), "03");
    gacha->getHeartShortage()->hide();
    m_harness.advanceSeconds(1.0);
    game()->addHeart(6);  // what a video paid
    gacha->onCompleteVideo();
    m_harness.advanceSeconds(1.0);
    for (auto* popup : {static_cast<engine::Node*>(find(gacha, "POP_reward_heart"))}) if (popup) popup->removeFromParent();
    game()->setIsPopShow(false);
    EXPECT_EQ(textOf(gacha->getRootNode(), "T_heart_00_0"), "9");
    pullToDraw(gacha);
    ASSERT_EQ(gacha->getPhase(), GachaScene::kPhaseDrawing);
    EXPECT_EQ(textOf(gacha->getRootNode(), "T_heart_00_0"), "4");
    waitForResult(gacha);
    waitLock();
    tapNode(find(gacha->getRootNode(), "btn_move_gacha"));
    m_harness.advanceFrames(2);
    EXPECT_TRUE(game()->getIsPopShow());
    EXPECT_EQ(textOf(gacha->getRootNode(), "T_heart_00_0"), "4");
    EXPECT_EQ(textOf(gacha->getHeartShortage(), "heart_text"), "04");
}

// The lever's bubble stands beside the heart video button (or its cool-down pill), not over it.
TEST_F(GachaTest, TheLeverBubbleLeavesTheVideoButtonInSight) {
    const auto box = [](engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    for (bool cooling : {false, true}) {
        SCOPED_TRACE(cooling ? "cool-down" : "video ready");
        game()->setHeart(20);
        game()->setIsMovieEnable(!cooling);
        game()->setMovieRecoverTime(MLUtil::TimeUtil::getNow() + 1800);
        GachaScene* gacha = openGacha();
        ASSERT_NE(gacha, nullptr);
        m_harness.advanceSeconds(1.5);
        engine::Node* bubble = find(gacha->getRootNode(), "gacha_com_1");
        ASSERT_NE(bubble, nullptr);
        engine::Node* button = find(gacha->getRootNode(), cooling ? "Clear_btm_reward4_9" : "btn_reward");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_FALSE(box(bubble->getChildByName("bubble")).intersectsRect(box(button)));
    }
}

TEST_F(GachaTest, AnEmptyPoolLeavesTheLeverDisabledWithAMessage) {
    game()->setHeart(20);
    game()->editMaster().gachaPool.clear();
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    EXPECT_TRUE(m_log.contains("the pool is empty"));
    EXPECT_EQ(textOf(gacha, "Text_1"), "いまはガチャを");
    m_harness.drag({480, 480}, {480, 40});
    m_harness.advanceFrames(2);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseReady);
    EXPECT_EQ(game()->getHeart(), 20);
    EXPECT_EQ(gacha->getGachaResult(), 0);
}

// Closed mid-draw (the app goes to the background, which saves) or killed with no save at all:
// either way the draw was stored when the lever went, copy, evolution and cost together.
class GachaCutOffTest : public GachaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GachaCutOffTest, MidDrawKeepsCopyEvolutionAndCostTogether) {
    const bool killed = GetParam();
    game()->setHeart(20);
    own(1, 2);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    m_harness.advanceFrames(20);
    ASSERT_EQ(gacha->getPhase(), GachaScene::kPhaseDrawing);
    if (!killed) AppDelegate().applicationDidEnterBackground();
    restart();
    EXPECT_EQ(game()->getHeart(), 15);
    EXPECT_EQ(countOf(1), 3);
    EXPECT_EQ(countOf(2), 1);
}

INSTANTIATE_TEST_SUITE_P(ClosedOrKilled, GachaCutOffTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& test) { return test.param ? "Killed" : "Closed"; });

// A draw whose save does not reach the file is not a draw: nothing spent, nothing owned, the
// lever ready again, and the player told once.
TEST_F(GachaTest, ADrawThatCannotBeStoredSpendsNothingAndSaysSo) {
    struct Restore {
        ~Restore() { DatabaseStatus::reset(); }
    } restore;
    game()->setHeart(20);
    own(1, 2);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    DatabaseStatus::markUnusable("the disk is full");
    pullToDraw(gacha);
    m_harness.advanceFrames(20);
    EXPECT_EQ(gacha->getPhase(), GachaScene::kPhaseReady);
    EXPECT_EQ(game()->getHeart(), 20);
    EXPECT_EQ(countOf(1), 2);
    EXPECT_EQ(countOf(2), 0);
    auto boxes = m_host.callsTo(host::methods::kShowMsg);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(boxes[0].args[0]), "データを保存できませんでした。");
    EXPECT_TRUE(m_log.contains("gacha draw: the save did not reach the file"));
}

// The shared picture is the result card: the card whole, nothing of the video pill above it, and
// not the share button that overlaps the card's corner.
TEST_F(GachaTest, TheScreenshotIsTheResultCard) {
    const auto box = [](engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    game()->setHeart(20);
    poolOf(4);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    waitForResult(gacha);
    engine::Node* camera = find(gacha->getRootNode(), "btn_camera");
    const engine::Rect cut = box(find(gacha->getRootNode(), "cut"));
    const engine::Rect card = box(find(gacha->getRootNode(), "card_bg"));
    EXPECT_TRUE(cut.containsPoint({card.getMinX(), card.getMinY()}) && cut.containsPoint({card.getMaxX(), card.getMaxY()}));
    EXPECT_FALSE(cut.intersectsRect(box(find(gacha->getRootNode(), "Clear_btm_reward4_9"))));
    EXPECT_FALSE(cut.intersectsRect(box(find(gacha->getRootNode(), "btn_reward"))));
    tapNode(camera);
    m_harness.advanceFrames(3);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(selecttest::dataFolder() + "screenshot.jpg"));
    EXPECT_EQ(picture.getWidth(), static_cast<int>(cut.size.width));
    EXPECT_EQ(picture.getHeight(), static_cast<int>(cut.size.height));
    // Where the share button's lower half lies over the card, the picture shows the card.
    const engine::Rect button = box(camera);
    int x = static_cast<int>(button.getMidX() - cut.getMinX()), y = static_cast<int>(cut.getMaxY() - (card.getMaxY() - 10));
    uint32_t rgba = picture.getPixelRGBA(x, y);
    int r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    EXPECT_FALSE(r > 200 && g > 100 && g < 200 && b < 110) << "orange of the button at " << x << "," << y;
    EXPECT_TRUE(camera->isVisible());
}

TEST_F(GachaTest, DrawAgainLeadsToAFreshGachaAndTheScreenshotOpensTheSharePanel) {
    game()->setHeart(20);
    poolOf(4);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    waitForResult(gacha);
    tapNode(find(gacha->getRootNode(), "btn_camera"));
    m_harness.advanceFrames(3);
    ASSERT_NE(gacha->getSharePopup(), nullptr);
    EXPECT_TRUE(gacha->getSharePopup()->isVisible());
    EXPECT_EQ(gacha->getSharePopup()->getCharaId(), 4);
    EXPECT_TRUE(std::filesystem::exists(selecttest::dataFolder() + "screenshot.jpg"));
    gacha->getSharePopup()->hide();
    m_harness.advanceSeconds(1.0);
    waitLock();
    tapNode(find(gacha->getRootNode(), "btn_move_gacha"));
    m_harness.advanceSeconds(1.0);
    GachaScene* next = layerOf<GachaScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, gacha);
    EXPECT_EQ(next->getPhase(), GachaScene::kPhaseReady);
    EXPECT_EQ(textOf(next->getRootNode(), "T_heart_00_0"), "15");
}

}  // namespace
