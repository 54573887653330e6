// The title through the real scene: start and its leave animation, when the ranking button shows,
// the settings popup and when it is written, the banner, and no master data.
#include "SelectFixture.h"

#include "engine/ui/Widget.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"
#include "ui/ButtonLark.h"
#include "NendInterstitialModule.h"

namespace {

using selecttest::SelectTest;
using Touch = engine::ui::Widget::TouchEventType;

// Each test builds a new title with openTitle(), then drives it in one of two ways: by tapping a
// named node, or by calling a push handler directly with Touch::ENDED. Outcomes are read from what
// the title leaves behind: the layer now on screen, the game manager, the stored config row, the
// log and the recorded host calls. The tests that vary master data, version or tutorial progress
// set them before openTitle(). Frames have to be advanced by hand before a leave animation or a
// popup can finish.
class TitleTest : public SelectTest {
protected:
    TitleScene* openTitle() { return open<TitleScene>(TitleScene::createScene()); }
    // Both windows start in 2000, so the end date alone decides: 2099 keeps ranking 1 running now,
    // while 2000-01-02 makes it a one-day event long over. The master data is edited in place, so
    // call this before opening the title that should see it.
    static void setEventRunning(bool running) {
        game()->editMaster().rankings[1].start = "2000-01-01 00:00:00";
        game()->editMaster().rankings[1].end = running ? "2099-12-31 23:59:59" : "2000-01-02 00:00:00";
    }
    // Null means either that no such node exists or that it is not a Widget, so check the result
    // before using it.
    engine::ui::Widget* widget(TitleScene* title, const char* name) {
        return dynamic_cast<engine::ui::Widget*>(find(title, name));
    }
    // A missing toggle gives false just like one that is off, so a true result also proves that
    // the row exists.
    static bool toggleShowsOn(TitleScene* title, const char* toggle) {
        engine::Node* node = find(title->getConfigPopup(), toggle);
        engine::Node* on = node ? node->getChildByName("//on_bg") : nullptr;
        return on && on->isVisible();
    }
    // Reads row 1 of the table itself, not the config held in memory, which is how a test tells a
    // changed setting from a written one.
    static std::string storedConfig(const char* column) {
        return table(sqliteDAO::kUserConfig)->getOneDataById(1, column);
    }
};

TEST_F(TitleTest, StartLeavesOnceAndASecondStartDuringTheLeaveDoesNotRestartIt) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    tapNode(find(title, "btn_start"));
    ASSERT_NE(layerOf<TitleScene>(), nullptr) << "the leave animation plays first";
    // 10 frames here and 12 below make 22, the length of one leave; a restart at frame 10 would
    // run on to frame 32.
    m_harness.advanceFrames(10);
    title->pushStart(nullptr, Touch::ENDED);
    // "out" runs 20 frames plus 2: a restarted animation would still be playing 12 frames on.
    m_harness.advanceFrames(12);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
}

TEST_F(TitleTest, RankingOpensTheStageSelectOnTheEventPage) {
    setEventRunning(true);
    TitleScene* title = openTitle();
    tapNode(find(title, "btn_rank"));
    m_harness.advanceFrames(30);
    ASSERT_NE(layerOf<StageSelectScene>(), nullptr);
    // Start opens the same scene type, so the event flag is what tells the two ways in apart.
    EXPECT_TRUE(game()->getIsEventStage());
}

TEST_F(TitleTest, RankingButtonShowsOnlyWhenAnEventCanBePlayed) {
    // Before the tutorial ends, or with no event running, there is no button that does nothing.
    struct Case {
        TutorialProgress progress;
        bool event;
        bool shown;
    };
    // The first three rows each lack one condition: clearing the first stage does not count as a
    // finished tutorial, and a finished tutorial without an event is not enough either.
    const Case cases[] = {
        {kTutorialNone, true, false},
        {kTutorialFirstClear, true, false},
        {kTutorialDone, false, false},
        {kTutorialDone, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " event " << c.event);
        // Progress and event are set before the title opens, and a new title is opened for each
        // row, because the last row leaves for the stage select.
        game()->resetTutorialProgress(c.progress);
        setEventRunning(c.event);
        TitleScene* title = openTitle();
        engine::ui::Widget* ranking = widget(title, "btn_rank");
        ASSERT_NE(ranking, nullptr);
        EXPECT_EQ(ranking->isVisible(), c.shown);
        EXPECT_EQ(find(title, "btn_rank_label")->isVisible(), c.shown) << "no label under an empty place";
        // Expected in every row: an unavailable ranking button is hidden, not dimmed.
        EXPECT_TRUE(ranking->isBright());
        // This button depends on the tutorial alone: in the third row it is enabled although no
        // event runs.
        EXPECT_EQ(widget(title, "Button_1")->isEnabled(), c.progress == kTutorialDone);
        // A hidden ranking button does not leave the title.
        tapNode(ranking);
        m_harness.advanceFrames(30);
        EXPECT_EQ(layerOf<StageSelectScene>() != nullptr, c.shown);
    }
}

TEST_F(TitleTest, SettingsAreWrittenOnlyOnCloseAndTheVolumesChangeAtOnce) {
    TitleScene* title = openTitle();
    title->pushConfig(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    ASSERT_TRUE(game()->getIsPopShow());
    // Kept instead of assumed, so the comparison after the tap proves the row untouched whatever
    // it held.
    std::string storedBefore = storedConfig("isSEOn");
    tapNode(find(title->getConfigPopup(), "pop_SE_on_off")->getChildByName("//btn_on_off"));
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getVolumeSE(), 0.0f);
    // Between the tap and the close, memory and table disagree on purpose: volume and config have
    // changed, the row has not.
    EXPECT_FALSE(game()->getUserConfig().isSEOn);
    EXPECT_EQ(storedConfig("isSEOn"), storedBefore) << "nothing stored before the close button";
    waitLock();
    tapNode(find(title->getConfigPopup(), "btn_close"));
    EXPECT_EQ(storedConfig("isSEOn"), "0");
    EXPECT_FALSE(game()->getIsPopShow());
}

TEST_F(TitleTest, SettingsReopenedReuseThePopupAndReadTheRecordAgain) {
    TitleScene* title = openTitle();
    title->pushConfig(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    engine::Node* popup = title->getConfigPopup();
    // The music must start on, because pushBGM() flips it and the checks below expect it to end up
    // off.
    ASSERT_TRUE(toggleShowsOn(title, "pop_BGM_on_off"));
    title->pushBGM(nullptr, Touch::ENDED);
    m_harness.advanceFrames(10);
    EXPECT_FALSE(toggleShowsOn(title, "pop_BGM_on_off"));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getBackgroundMusicVolume(), 0.0f);
    // The music row's icon fades with the music; the sound row's stays lit.
    EXPECT_LT(find(popup, "row_icon_1")->getOpacity(), 255);
    EXPECT_NE(find(popup, "row_icon_1")->getColor(), find(popup, "row_icon_2")->getColor());
    title->pushCloseConfig(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    // Changed elsewhere meanwhile: the popup shows the record, not its own last state.
    UserConfig config = game()->getUserConfig();
    // Music was last shown off and is now on in the record, so a popup that kept its own state
    // would fail the check below.
    config.isBGMOn = true;
    config.isNotiOn = false;
    game()->setUserConfig(config);
    title->pushConfig(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    EXPECT_EQ(title->getConfigPopup(), popup);
    EXPECT_TRUE(toggleShowsOn(title, "pop_BGM_on_off"));
    EXPECT_FALSE(toggleShowsOn(title, "pop_Noti_on_off"));
}

TEST_F(TitleTest, TitleButtonsIgnorePressesWhileThePopupIsOpen) {
    TitleScene* title = openTitle();
    title->pushConfig(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    title->pushStart(nullptr, Touch::ENDED);
    // 40 frames is well past the 22 of a leave, so a start that got through would have replaced
    // the title by now.
    m_harness.advanceFrames(40);
    EXPECT_NE(layerOf<TitleScene>(), nullptr);
}

// The advert shows when the count-down says so, past the cleared-stage threshold, and the flag
// is used up by the title showing it.
TEST_F(TitleTest, TheInterstitialShowsOncePastTheThresholdWhenTheCountDownIsDue) {
    NendInterstitialModule::createNADInterstitial("3f9c1a7be2d04c6f8a15b9e07d3c2f41a6b8e590", "482913");
    game()->editMaster().parameters["enableTitleInstiStageCount"] = 2;
    game()->editMaster().parameters["titleAdInterval"] = 2;
    struct Case {
        int cleared;
        int titleAdCount;
        bool shows;
    };
    // The threshold is exclusive: with a limit of 2, 2 cleared stages show nothing and 3 do. With
    // an interval of 2, a count of 1 is due and a count of 2 is not.
    const Case cases[] = {{2, 1, false}, {3, 1, true}, {3, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleared << " cleared, count " << c.titleAdCount);
        game()->userStages.clear();
        for (int s = 1; s <= c.cleared; ++s)
            game()->userStages[s].id = s;
        game()->setTitleAdCount(c.titleAdCount);
        // Without this the third row would still count the call recorded in the second.
        m_host.clear();
        openTitle();
        EXPECT_EQ(m_host.count(host::methods::kShowNADInterstitialView), c.shows ? 1u : 0u);
        // Holds for the rows that show nothing too: no flag is left over for a later screen.
        EXPECT_FALSE(game()->getIsEnableShowInterstitial()) << "the title used the flag up";
    }
    // Undoes the creation above, so the interstitial does not carry over into later tests.
    NendInterstitialModule::reset();
}

TEST_F(TitleTest, WithoutMasterDataStartShowsTheMessageAndStays) {
    // Version 0 is how the game is told that it has no master data.
    game()->setVersion(0);
    TitleScene* title = openTitle();
    tapNode(find(title, "btn_start"));
    // Longer than a leave animation, so still being on the title means that none was started.
    m_harness.advanceFrames(60);
    EXPECT_NE(layerOf<TitleScene>(), nullptr);
    auto calls = m_host.callsTo(host::methods::kShowMsg);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "通信が良いところで\nプレイしてください。");
}

TEST_F(TitleTest, TheBannerIsDecodedOrLeftOutWithOneLine) {
    TitleScene* title = openTitle();
    engine::Node* banner = find(title, "titleBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getContentSize().width, 912);
    tapNode(banner);
    auto calls = m_host.callsTo(host::methods::kOnLaunchBrowser);
    ASSERT_EQ(calls.size(), 1u);
    // The address is looked up by the id the title reports, so the test does not depend on which
    // banner was picked.
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), game()->getBanner(title->getShownBannerId()).url);

    struct Case {
        std::string image;
        const char* line;
    };
    const Case cases[] = {{"", "is exist but empty"},
                          {"not base64 !!", "initWithImageData is failed"},
                          {"aGVsbG8=", "initWithImageData is failed"}};
    for (const Case& c : cases) {
        // Every record is spoiled, so whichever banner the title picks is a bad one.
        for (auto& [id, record] : game()->editMaster().bannerImages)
            record.image = c.image;
        // The last two rows expect the same line; without clearing, the third would pass on the
        // line left by the second.
        m_log.clear();
        TitleScene* bare = openTitle();
        EXPECT_TRUE(m_log.contains(c.line)) << c.line;
        EXPECT_EQ(find(bare, "titleBanner"), nullptr);
        // A bad banner costs the title just the banner: the rest is still built.
        EXPECT_NE(find(bare, "btn_start"), nullptr);
    }
    // No record at all is a different case from a record with an empty image, and logs its own
    // line.
    game()->editMaster().bannerImages.clear();
    m_log.clear();
    openTitle();
    EXPECT_TRUE(m_log.contains("is not found"));
}

}  // namespace
