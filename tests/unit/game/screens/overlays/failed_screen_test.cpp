// The failed screen: a continue spends its cost, saves and runs the game scene's continue only
// when the player can pay; the question and heart texts; the popup's not-enough variant; the
// obstacle and its line (the default one when no obstacle caused the failure, none for a name
// that is not plain).
#include <gtest/gtest.h>

#include "data/DatabaseStatus.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "screens/FailedScreen.h"
#include "unit/game/screens/overlays/OverlayFixture.h"
#include "RecordingHost.h"

using overlaytest::OverlayTest;

namespace {

constexpr auto kEnded = engine::ui::Widget::TouchEventType::ENDED;

// The state a test wants shown has to be in place before the screen is built: the texts and the
// obstacle are checked straight after addFailed, with no frame in between. Button handlers are
// mostly called directly with kEnded, so a test does not depend on where the button lies; what
// follows a press is then played out with m_harness.
class FailedScreenTest : public OverlayTest {
protected:
    FailedScreen* addFailed() {
        FailedScreen* failed = FailedScreen::create();
        m_scene->addChild(failed);
        return failed;
    }
    /// Area 2 (colour 3) holds stage 9.
    void addColouredStage() {
        // The colour id differs from both the area id and the stage number, so a picture ending in
        // 03 can only come from areaColorId; 02 or 09 would mean that the wrong value was used.
        table(sqliteDAO::kStage)->replaceBySentence("id, heart, cleardHeart, areaId", "9, 1, 1, 2");
        table(sqliteDAO::kArea)->replaceBySentence("id, bgKey, areaColorId, red, green, blue", "2, '02', 3, 0, 0, 0");
        game()->setStageNumber(9);
    }
    // Two lines, so that the index matters: in area colour 3, index 0 gives serif_a_03.png and
    // index 1 gives serif_b_03.png. The index is left at its default here, for which the default
    // jammer's test expects serif_a_.
    static ObstacleInfo gossip() {
        ObstacleInfo info;
        info.csbName = "gimmick_H2";
        info.imageName = "obs_gossip";
        info.serifs = {"serif_a_", "serif_b_"};
        return info;
    }
    // A missing child and a child that is not a sprite both give null, since dynamic_cast of a
    // null pointer is null. The obstacle itself must not be null.
    static engine::Texture2D* textureOf(engine::Node* obstacle, const std::string& path) {
        auto* sprite = dynamic_cast<engine::Sprite*>(obstacle->getChildByName(path));
        return sprite ? sprite->getTexture() : nullptr;
    }
    // Tests compare texture pointers, not pixels, which relies on the cache handing the same
    // texture to the test and to the screen for one path.
    static engine::Texture2D* picture(const std::string& path) { return engine::TextureCache::getInstance().addImage(path); }
    // The middle is taken in the widget's own space and then converted, so the position and scale
    // of its parents count. A null widget ends this helper only, not the calling test, because a
    // fatal gtest assertion returns from the function it stands in.
    void tapWidget(engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Size size = widget->getContentSize();
        m_harness.tap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
        m_harness.advanceFrames(1);
    }

    // Keeps the calls made to the host in order. Tests clear it before the step they look at, so
    // that names() and count() cover that step alone.
    host::RecordingHost m_host;
};

// heartsAfter is hearts minus cost when the continue goes through, otherwise the unchanged
// balance.
struct ContinueCase {
    int hearts, cost;
    bool continues;
    int heartsAfter;
};

TEST_F(FailedScreenTest, ContinueSpendsTheCostAndRunsTheActionOnlyWhenThePlayerCanPay) {
    // The row 3 and 3 holds the boundary: a balance equal to the cost is enough and leaves 0,
    // while 2 against 3 is one short and stays 2.
    const ContinueCase cases[] = {
        {5, 3, true, 2},
        {3, 3, true, 0},
        {2, 3, false, 2},
        {0, 1, false, 0},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, cost " << c.cost);
        game()->resetForTests();
        game()->setHeart(c.hearts);
        game()->setContinueCost(c.cost);
        FailedScreen* failed = addFailed();
        int calls = 0;
        FailedScreen* given = nullptr;
        // The lambda writes to locals of this round, so the screen is removed at the end of the
        // round, before they go out of scope.
        failed->setOnContinueCallback([&](FailedScreen* screen) {
            ++calls;
            given = screen;
        });
        failed->pushOK(nullptr, kEnded);
        // The hearts are taken inside pushOK itself, before any frame runs; only the callback is
        // delayed.
        EXPECT_EQ(game()->getHeart(), c.heartsAfter);
        if (c.continues) {
            // Saved at once, before the stage is rebuilt.
            EXPECT_EQ(savedHearts(), c.heartsAfter);
            // After paying, the counter is written without padding, "2" for two hearts, unlike the
            // two digits shown on opening.
            EXPECT_EQ(textOf(failed->getRoot(), "heart_text"), std::to_string(c.heartsAfter));
        }
        // The continue itself waits 0.4 s.
        m_harness.advanceSeconds(0.3);
        EXPECT_EQ(calls, 0);
        // The two steps lie on either side of the wait: nothing has run at 0.3 s, and at 0.3 + 0.2
        // = 0.5 s the call is due. In the rows that cannot pay, this shows that the callback is
        // absent and not merely late.
        m_harness.advanceSeconds(0.2);
        EXPECT_EQ(calls, c.continues ? 1 : 0);
        if (c.continues) {
            EXPECT_EQ(given, failed);
        }
        failed->removeFromParent();
    }
}

TEST_F(FailedScreenTest, WithoutAContinueActionNoHeartsAreSpent) {
    game()->setHeart(5);
    game()->setContinueCost(3);
    FailedScreen* failed = addFailed();
    failed->pushOK(nullptr, kEnded);
    // Past the 0.4 s wait, so hearts taken late would show as well: the balance must be 5 and not
    // 5 - 3 = 2.
    m_harness.advanceSeconds(0.5);
    EXPECT_EQ(game()->getHeart(), 5);
}

// A continue whose spending cannot be stored is not bought: the hearts stay, the stage is not
// continued, and the player is told.
TEST_F(FailedScreenTest, AContinueThatCannotBeStoredIsToldAndNotBought) {
    // The database status is shared by the whole process. Resetting it in a destructor also covers
    // the early return of the ASSERT below, which would otherwise leave the database unusable for
    // later tests.
    struct Restore {
        ~Restore() { DatabaseStatus::reset(); }
    } restore;
    DatabaseStatus::markUnusable("the disk is full");
    game()->setHeart(5);
    game()->setContinueCost(3);
    FailedScreen* failed = addFailed();
    int calls = 0;
    failed->setOnContinueCallback([&](FailedScreen*) { ++calls; });
    failed->pushOK(nullptr, kEnded);
    m_harness.advanceSeconds(0.6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(game()->getHeart(), 5);
    auto boxes = m_host.callsTo(host::methods::kShowMsg);
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(boxes[0].args[0]), "データを保存できませんでした。");
    EXPECT_TRUE(m_log.contains("continue: the save did not reach the file"));
}

TEST_F(FailedScreenTest, TheQuestionShowsTheCostWithTwoDigitsAndTheHeartsHeld) {
    // The hearts and the cost pass through different formats: 7 hearts read "07", and 1500 are cut
    // to "999", while the cost is padded to two digits inside the question.
    struct Case {
        int cost, hearts;
        const char* question;
        const char* heartsText;
    } cases[] = {
        {3, 7, "ハートを03個消費して\n続きから遊ぶ？", "07"},
        {12, 7, "ハートを12個消費して\n続きから遊ぶ？", "07"},
        // The counter's cap: more than 999 hearts show as 999.
        {3, 1500, "ハートを03個消費して\n続きから遊ぶ？", "999"},
    };
    for (const auto& [cost, hearts, question, heartsText] : cases) {
        game()->setContinueCost(cost);
        game()->setHeart(hearts);
        FailedScreen* failed = addFailed();
        EXPECT_EQ(textOf(failed->getRoot(), "stage_No_00"), question);
        EXPECT_EQ(textOf(failed->getRoot(), "heart_text"), heartsText);
        // The cost's own label is not padded: 3 reads "3" here and "03" in the question.
        EXPECT_EQ(textOf(failed->getRoot(), "continue_cost"), std::to_string(cost));
        failed->removeFromParent();
    }
    EXPECT_EQ(game()->getScreenName(), "Failed");
}

TEST_F(FailedScreenTest, ThePopupOffersYesOnlyWhenTheHeartsAreEnough) {
    // Three hearts against a cost of 3 are just enough, two are one short.
    const std::pair<int, bool> cases[] = {{3, true}, {2, false}};
    for (const auto& [hearts, enough] : cases) {
        SCOPED_TRACE(hearts);
        game()->setContinueCost(3);
        game()->setHeart(hearts);
        FailedScreen* failed = addFailed();
        m_harness.advanceSeconds(1.0);
        EXPECT_FALSE(visibleAt(failed->getRoot(), "POP_heart"));
        failed->pushHeart(nullptr, kEnded);
        m_harness.advanceSeconds(0.5);
        EXPECT_TRUE(visibleAt(failed->getRoot(), "POP_heart"));
        // Exactly one of the two buttons shows: btn_yes with 3 hearts, btn_reward with 2.
        EXPECT_EQ(visibleAt(failed->getRoot(), "btn_yes"), enough);
        EXPECT_EQ(visibleAt(failed->getRoot(), "btn_reward"), !enough);
        // The same four keys are expected in both variants, even though one of the two buttons
        // above is hidden.
        for (int key : {20, 22, 23, 14}) EXPECT_TRUE(failed->hasButton(key)) << "key " << key;
        failed->pushClose(nullptr, kEnded);
        m_harness.advanceSeconds(0.5);
        EXPECT_FALSE(visibleAt(failed->getRoot(), "POP_heart"));
        failed->removeFromParent();
    }
}

TEST_F(FailedScreenTest, TheMainButtonsAreRegisteredOnceTheEntranceHasPlayed) {
    FailedScreen* failed = addFailed();
    // Checked before any frame has run, so that the registration below is known to come from the
    // entrance and not from the creation of the screen.
    EXPECT_FALSE(failed->hasButton(12));
    m_harness.advanceSeconds(1.0);
    for (int key : {16, 3, 12, 19}) EXPECT_TRUE(failed->hasButton(key)) << "key " << key;
}

TEST_F(FailedScreenTest, TheRectangleAdvertReplacesTheBannerAndEveryWayOutTakesItAway) {
    using Press = void (FailedScreen::*)(engine::Ref*, engine::ui::Widget::TouchEventType);
    // Pointers to the member functions let one body press each handler in turn.
    const std::pair<const char*, Press> ways[] = {
        {"retry", &FailedScreen::pushRetry},
        {"stage select", &FailedScreen::pushStageSelect},
        {"earn hearts", &FailedScreen::pushReward},
        {"continue", &FailedScreen::pushOK},
    };
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "3, '<map/>'");
    for (const auto& [name, press] : ways) {
        SCOPED_TRACE(name);
        game()->setStageNumber(3);
        game()->setHeart(5);
        game()->setContinueCost(3);
        // Cleared before the screen is created, so names() below holds just the calls that opening
        // it makes.
        m_host.clear();
        engine::Scene* scene = engine::Scene::create();
        m_harness.runScene(scene);
        m_harness.advanceFrames(1);
        FailedScreen* failed = FailedScreen::create();
        scene->addChild(failed);
        // Without an action a continue spends nothing and goes nowhere, so the last way out needs
        // one, even an empty one.
        failed->setOnContinueCallback([](FailedScreen*) {});
        EXPECT_EQ(game()->getVisibleRect(), 2);
        // The order is part of the check: the banner is hidden before the rectangle is shown, so
        // the two are not up together.
        EXPECT_EQ(m_host.names(), (std::vector<std::string>{host::methods::kCreateRectangle.name,
                                                            host::methods::kHideBannerView.name,
                                                            host::methods::kShowRectangle.name}));
        EXPECT_FALSE(std::get<bool>(m_host.callsTo(host::methods::kCreateRectangle)[0].args[0]));
        m_harness.advanceSeconds(1.0);
        // Drops the calls made on opening, so that front() is the first call the press causes.
        m_host.clear();
        (failed->*press)(nullptr, kEnded);
        m_harness.advanceSeconds(0.5);
        // Before whatever comes next sets up its own adverts.
        std::vector<std::string> calls = m_host.names();
        // front() on an empty vector is undefined, hence the fatal check.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), host::methods::kHideRectangle.name);
        EXPECT_EQ(game()->getVisibleRect(), 0);
    }
}

TEST_F(FailedScreenTest, TheRectangleGivesWayToTheContinueQuestionAndTheSharePanel) {
    game()->setHeart(5);
    game()->setContinueCost(3);
    FailedScreen* failed = addFailed();
    m_harness.advanceSeconds(1.0);
    for (const char* popup : {"continue question", "share panel"}) {
        SCOPED_TRACE(popup);
        // The popup is a const char*, so it is turned into a string to compare the text and not
        // the pointers.
        bool question = std::string(popup) == "continue question";
        m_host.clear();
        if (question) failed->pushHeart(nullptr, kEnded);
        else failed->pushScreenShot(nullptr, kEnded);
        m_harness.advanceSeconds(0.5);
        EXPECT_EQ(game()->getVisibleRect(), 0);
        // One hide for the popup and one show after it closes: a repeated call would make the
        // count 2.
        EXPECT_EQ(m_host.count(host::methods::kHideRectangle), 1u);
        if (question) failed->pushClose(nullptr, kEnded);
        else tapWidget(failed->getChildByName("failed_share")->getChildByName("//btn_close"));
        m_harness.advanceSeconds(1.0);
        EXPECT_EQ(game()->getVisibleRect(), 2);
        EXPECT_EQ(m_host.count(host::methods::kShowRectangle), 1u);
    }
}

TEST_F(FailedScreenTest, TheShareBadgeShowsWhileTheDaysBonusIsThere) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        game()->setIsDailyShare(available);
        // The clock stays unverified in both rounds, so the badge depends on the bonus flag alone.
        game()->setIsVerifiedTimeCorrect(false);
        FailedScreen* failed = addFailed();
        EXPECT_EQ(visibleAt(failed->getRoot(), "share_heart_node"), available);
        failed->removeFromParent();
    }
}

TEST_F(FailedScreenTest, TheObstacleThatStoppedThePlayerSaysItsCurrentLineInTheAreaColour) {
    addColouredStage();
    ObstacleInfo info = gossip();
    // Picks the second of the two lines, serif_b_, so that a screen which always took the first
    // would fail.
    info.index = 1;
    game()->setFailedObsInfo(info);
    FailedScreen* failed = addFailed();
    engine::Node* holder = failed->getRoot()->getChildByName("Failed_chara_");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Node* obstacle = holder->getChildren()[0];
    EXPECT_EQ(obstacle->getName(), "gimmick_H2");
    EXPECT_EQ(obstacle->getPosition(), engine::Vec2(39, 208));
    // The picture's name is built from the image name and the area colour in two digits:
    // obs_gossip, 03 and .png.
    EXPECT_EQ(textureOf(obstacle, "gimmick_selif_Girl"), picture("res/images/obs_gossip03.png"));
    EXPECT_EQ(textureOf(obstacle->getChildByName("com"), "gimmick_selif_Girl_A01_1"), picture("res/images/serif_b_03.png"));
    // The designer's stand-in is gone.
    EXPECT_EQ(failed->getRoot()->getChildByName("FileNode_1"), nullptr);
}

TEST_F(FailedScreenTest, AnObstacleDrawnFromASheetTakesItsAreaColourFrame) {
    addColouredStage();
    ObstacleInfo info;
    info.csbName = "gimmick_H1";
    info.imageName = "obs_macho";
    info.plistName = "obstacle_color";
    info.serifs = {"serif_c_"};
    game()->setFailedObsInfo(info);
    FailedScreen* failed = addFailed();
    engine::Node* obstacle = failed->getRoot()->getChildByName("Failed_chara_")->getChildren()[0];
    auto* figure = dynamic_cast<engine::Sprite*>(obstacle->getChildByName("gimmick_SUNEGE"));
    ASSERT_NE(figure, nullptr);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("obs_macho03.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(figure->getTexture(), frame->getTexture());
    // Frames cut from one sheet share its texture, so the check above cannot tell the colours
    // apart; the origin of the rectangle shows which frame is in use.
    EXPECT_EQ(figure->getTextureRect().origin, frame->getRect().origin);
    EXPECT_EQ(textureOf(obstacle->getChildByName("com"), "gimmick_selif_Girl_A01_1"), picture("res/images/serif_c_03.png"));
}

TEST_F(FailedScreenTest, WithoutAnObstacleTheDefaultJammerIsShown) {
    addColouredStage();
    // The word holds a key into the jammers, so both entries are needed. No failed obstacle is set
    // in this test, which is what makes the screen fall back to this one.
    game()->editMaster().words["defFailedJammer"] = "gossip";
    game()->editMaster().jammers["gossip"] = gossip();
    FailedScreen* failed = addFailed();
    engine::Node* holder = failed->getRoot()->getChildByName("Failed_chara_");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(textureOf(holder->getChildren()[0]->getChildByName("com"), "gimmick_selif_Girl_A01_1"),
              picture("res/images/serif_a_03.png"));
}

TEST_F(FailedScreenTest, AnObstacleNameThatIsNotPlainShowsNoObstacle) {
    // Both names end in gimmick_H2, which is accepted when it stands alone; it is the folder part,
    // upwards or downwards, that rules them out.
    for (const char* name : {"../gimmick_H2", "sub/gimmick_H2"}) {
        ObstacleInfo info = gossip();
        info.csbName = name;
        game()->setFailedObsInfo(info);
        // The log is emptied each round, so the count of 1 below belongs to this name only.
        m_log.clear();
        FailedScreen* failed = addFailed();
        // The holder is still there but empty: a refused name does not bring in the default jammer
        // either.
        EXPECT_EQ(failed->getRoot()->getChildByName("Failed_chara_")->getChildrenCount(), 0u);
        EXPECT_EQ(m_log.count("failed screen: obstacle \"" + std::string(name) +
                              "\" has a name that is not a plain name; none is shown"), 1u);
        failed->removeFromParent();
    }
}

}  // namespace
