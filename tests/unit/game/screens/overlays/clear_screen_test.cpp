// The clear screen: the count that pays a normal stage's hearts (truncated steps, the 999 cap,
// hearts above the cap kept), the girls put into their slots, the tutorial's hidden buttons and
// hooks, the event loop's progress, and the next-stage button's way on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameScene.h"
#include "unit/game/screens/overlays/ClearFixture.h"

using cleartest::ClearScreenTest;
using cleartest::RecordingClear;
using cleartest::kWholeAnimation;

namespace {

// The smallest stage that starts: a player and a girl (no quote inside, it goes into SQL text).
const std::string kPlayableMap =
    "<map width=\"30\" height=\"48\" tilewidth=\"32\" tileheight=\"32\"><objectgroup name=\"aObjectLayer\">"
    "<object id=\"1\" type=\"Player\" x=\"448\" y=\"1300\" width=\"32\" height=\"32\"/>"
    "<object id=\"2\" type=\"Girl\" x=\"200\" y=\"300\" width=\"32\" height=\"32\"/></objectgroup></map>";

// `gain` is what the clear adds and `total` is where the counter starts. On normal stages `total`
// equals `hearts`. The event case keeps them apart (score 7, hearts 30), so a mix-up of the two
// would show.
struct CountCase {
    const char* name;
    bool event;
    int hearts;
    float gain;
    float total;
    std::vector<int> shown;  // empty: not checked
    std::string text;
    int heartsAfter;
};

TEST_F(ClearScreenTest, TheCountStepsUpAndPaysTheHeartsOnNormalStagesOnly) {
    // `shown` holds eleven values: the start and ten steps of a tenth of the gain, each cut to a
    // whole number. For 20 + 5 the step is 0.5, so 20.5 shows as 20 and 21.5 as 21. For the
    // event's 7 + 2 the step is 0.2, so 7 stays for five values (7.0 to 7.8) before 8 appears.
    // With 995 + 10 the step is 1, and the fifth value reaches 999 and stays there.
    const CountCase cases[] = {
        {"20 + 5 truncates every half heart", false, 20, 5, 20, {20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25}, "025", 25},
        {"995 + 10 stops at 999", false, 995, 10, 995, {995, 996, 997, 998, 999, 999, 999, 999, 999, 999, 999}, "999", 999},
        {"hearts above 999 are kept", false, 1200, 5, 1200, {}, "999", 1200},
        {"an event counts the score, not hearts", true, 30, 2, 7, {7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9}, "009", 30},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so hearts and the event flag of the case before must go
        // first.
        game()->resetForTests();
        game()->setIsEventStage(c.event);
        game()->setHeart(c.hearts);
        RecordingClear* clear = playClear(c.gain, c.total);
        // The case above the cap lists no steps. Its text and hearts are still checked: the
        // counter reads 999 while the player keeps 1200.
        if (!c.shown.empty()) {
            EXPECT_EQ(clear->shown, c.shown);
        }
        EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), c.text);
        EXPECT_EQ(game()->getHeart(), c.heartsAfter);
        // Takes the screen out of the running scene, so that the next case does not play beside an
        // old one.
        clear->removeFromParent();
    }
}

// Runs the clear step by step instead of through `playClear`, so that the state between paying and
// counting can be looked at.
TEST_F(ClearScreenTest, TheStageCountShowsTwoDigitsAndTheEndSavesAndNamesTheScreen) {
    game()->setHeart(20);
    RecordingClear* clear = addClear();
    clear->initCountAnim(5, 20);
    EXPECT_EQ(textOf(clear->getRoot(), "Crea_No_stg_00"), "05");
    // Pays the 5 hearts before the animation starts. The file is read below without a frame having
    // run, so the payment cannot depend on the count being watched to its end.
    game()->recordClear(5);
    clear->startAnimation();
    // Paid and stored with the clear; the counter only catches up once the girls are in.
    EXPECT_EQ(savedHearts(), 25);
    // Half a second in, the counter must still stand at its start of 20, although the player
    // already holds 25.
    m_harness.advanceSeconds(0.5);
    EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), "020");
    m_harness.advanceSeconds(kWholeAnimation);
    EXPECT_EQ(textOf(clear->getRoot(), "Clear_total_No_00"), "025");
    EXPECT_EQ(game()->getHeart(), 25);
    // Still 25 and not 30: neither the count nor the save at the end pays the gain a second time.
    EXPECT_EQ(savedHearts(), 25);
    EXPECT_EQ(game()->getScreenName(), "Clear");
}

// `pointer` is the name of the node `getNextButton` returns for that progress. `buttons` stands
// for everything that begins at the last step: the registered keys, the native advert, the share
// bonus and the infeed.
struct TutorialCase {
    int progress;
    bool nextShown, gachaShown;
    const char* pointer;
    bool buttons;
};

TEST_F(ClearScreenTest, TheTutorialHidesItsButtonAndRegistersNoneUntilItIsDone) {
    // The two unfinished steps hide opposite buttons: next at 0, gacha at 1. At 2 both show.
    const TutorialCase cases[] = {
        {0, false, true, "dummy", false},
        {1, true, false, "btn_gacha", false},
        {2, true, true, "btn_gacha", true},
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.progress);
        game()->resetForTests();
        // Progress 0 relies on the state the reset leaves; the later steps are set by hand.
        if (c.progress > 0) game()->setTutorialProgress(static_cast<TutorialProgress>(c.progress));
        // Forgets the host calls made so far, so that the advert count below belongs to this case
        // alone.
        m_host.clear();
        RecordingClear* clear = addClear();
        int anims = 0, completes = 0;
        clear->setTutorialAnim([&] { ++anims; });
        clear->setOnComplete([&] { ++completes; });
        // The hooks, the count and the tutorial's buttons are all set up before `startAnimation`,
        // which plays with what it finds.
        clear->initCountAnim(3, 10);
        clear->initUIforTutorial(c.progress);
        ASSERT_NE(clear->getNextButton(c.progress), nullptr);
        EXPECT_EQ(clear->getNextButton(c.progress)->getName(), c.pointer);
        clear->startAnimation();
        m_harness.advanceSeconds(kWholeAnimation);
        EXPECT_EQ(visibleAt(clear->getRoot(), "btn_next"), c.nextShown);
        EXPECT_EQ(visibleAt(clear->getRoot(), "btn_gacha"), c.gachaShown);
        // Both hooks run exactly once at each progress, also when the tutorial is already done.
        EXPECT_EQ(anims, 1);
        EXPECT_EQ(completes, 1);
        // A hidden button is not enough: during the tutorial none of these keys may be registered,
        // the visible button's included.
        for (int key : {3, 4, 12, 13, 14}) EXPECT_EQ(clear->hasButton(key), c.buttons) << "key " << key;
        // Adverts and the share bonus begin with the end of the tutorial too.
        EXPECT_EQ(m_host.count(host::methods::kShowNendNative), c.buttons ? 1u : 0u);
        EXPECT_EQ(visibleAt(clear->getRoot(), "share_heart_node"), c.buttons);
        EXPECT_EQ(visibleAt(clear->getRoot(), "infeed_node"), c.buttons);
        clear->removeFromParent();
    }
}

TEST_F(ClearScreenTest, TheTutorialAnimationRunsWhenTheClosingPartStarts) {
    RecordingClear* clear = addClear();
    int anims = 0;
    std::vector<int> shownAtAnim;
    clear->setTutorialAnim([&] {
        ++anims;
        // Copies the list at the moment the hook runs. Read after the animation it would hold all
        // eleven values in any case and say nothing about the order.
        shownAtAnim = clear->shown;
    });
    clear->initCountAnim(5, 20);
    clear->startAnimation();
    m_harness.advanceSeconds(kWholeAnimation);
    // Stops here if the hook did not run, as the copy would then be empty for another reason.
    ASSERT_EQ(anims, 1);
    // After the whole count, not before it.
    EXPECT_EQ(shownAtAnim.size(), 11u);
}

// `progress` counts the stages cleared in the current loop, and the `After` fields are what one
// more clear must make of the record.
struct EventCase {
    const char* name;
    int progress, loopCount, rewardQuantity;
    int progressAfter, loopAfter;
    bool finalStage;
};

TEST_F(ClearScreenTest, AnEventClearMovesOnAndTheLoopsLastStageStartsTheNextLoop) {
    // Stages 101 to 103 make a loop of three. From progress 0 a clear gives 1; from 2 it completes
    // the loop, so progress returns to 0 and the loop count rises by one. The third case goes from
    // loop 3 to 4 like any other, but with a reward quantity of 0 the screen does not report a
    // final stage.
    const EventCase cases[] = {
        {"first stage of the loop", 0, 0, 5, 1, 0, false},
        {"last stage with a loop reward", 2, 0, 5, 0, 1, true},
        {"last stage without a reward", 2, 3, 0, 0, 4, false},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        game()->resetForTests();
        game()->setIsEventStage(true);
        game()->editMaster().rankings[1] = Ranking{};
        game()->editMaster().rankings[1].id = 1;
        game()->editMaster().rankings[1].stageTop = 101;
        game()->editMaster().rankings[1].stageEnd = 103;
        game()->editMaster().rankingLoopRewards[1] = RankingLoopReward{1, 1, 1, 100, true, c.rewardQuantity, 1};
        // Taken anew after each reset, because the reset may drop the record an older reference
        // points to.
        UserRanking& record = game()->userRankings[1];
        record.id = 1;
        record.progress = c.progress;
        record.loopCount = c.loopCount;
        // Starts as true, so that the check below passes only if the clear marks the record as not
        // saved.
        record.saved = true;
        RecordingClear* clear = addClear();
        // A gain of 0 is enough: the event's progress moves with the clear itself, not with the
        // amount.
        game()->recordClear(0);
        clear->startAnimation();
        EXPECT_EQ(record.progress, c.progressAfter);
        EXPECT_EQ(record.loopCount, c.loopAfter);
        EXPECT_FALSE(record.saved);
        EXPECT_EQ(clear->getIsEventFinalStage(), c.finalStage);
        clear->removeFromParent();
    }
}

// The event flag and the ranking's target are set before the screen is added, so that it is built
// with the girl's head instead of the hearts.
TEST_F(ClearScreenTest, OnAnEventStageTheEventsGirlReplacesTheHeartIcons) {
    game()->setIsEventStage(true);
    game()->editMaster().rankings[1] = Ranking{};
    game()->editMaster().rankings[1].targetId = 3;
    RecordingClear* clear = addClear();
    engine::Node* root = clear->getRoot();
    EXPECT_FALSE(visibleAt(root, "Clear_No_heart"));
    EXPECT_FALSE(visibleAt(root, "Clear_No_heart_2"));
    const std::pair<const char*, float> spots[] = {{"clear_stg_heart", 0.25f}, {"Clear_total_1", 0.2f}};
    for (const auto& [parent, scale] : spots) {
        SCOPED_TRACE(parent);
        // The spot is searched for at any depth, but the head must be its direct child. A head
        // hung elsewhere on the screen would not pass.
        engine::Node* head = root->getChildByName(std::string("//") + parent)->getChildByName("girl_03");
        ASSERT_NE(head, nullptr);
        EXPECT_FLOAT_EQ(head->getScale(), scale);
        // Only the head is wanted as an icon, so the girl's body is hidden.
        EXPECT_FALSE(head->getChildByName("body")->isVisible());
    }
}

// `girlIds`, `slots` and `layouts` run in parallel: entry k of each describes the same girl.
struct GirlCase {
    int count;
    std::vector<int> girlIds;
    std::vector<std::string> slots;
    std::vector<std::string> layouts;
    float backgroundScaleX;
};

TEST_F(ClearScreenTest, TheStagesGirlsFillTheSlotsOfTheirGroup) {
    // One or three girls use the `girl_E` slots, two or four the `girl_O` slots. The layout comes
    // from the girl's record, not from her id: in the case of three, id 1 gives girl_02, id 7
    // gives girl_03, and id 9, which has no record, gives girl_01. Four girls also widen the
    // background from 0.8 to 1.0.
    const GirlCase cases[] = {
        {1, {7}, {"girl_E_01"}, {"girl_03"}, 0.8f},
        {2, {1, 7}, {"girl_O_01", "girl_O_02"}, {"girl_02", "girl_03"}, 0.8f},
        {3, {1, 7, 9}, {"girl_E_01", "girl_E_02", "girl_E_03"}, {"girl_02", "girl_03", "girl_01"}, 0.8f},
        {4, {1, 1, 7, 7}, {"girl_O_01", "girl_O_02", "girl_O_03", "girl_O_04"}, {"girl_02", "girl_02", "girl_03", "girl_03"}, 1.0f},
        // More than the slots hold: only the first girl is shown.
        {5, {7, 1, 1, 1, 1}, {"girl_E_01"}, {"girl_03"}, 0.8f},
    };
    for (const GirlCase& c : cases) {
        SCOPED_TRACE(c.count);
        game()->resetForTests();
        // The ids differ from the layout numbers (1 and 2, 7 and 3), so using one for the other
        // would fail.
        game()->editMaster().girls[1] = Girl{1, 0, 2, "a"};
        game()->editMaster().girls[7] = Girl{7, 0, 3, "b"};
        addStageGirls(c.girlIds);
        RecordingClear* clear = addClear();
        clear->initGirlAnim(c.count);
        const auto& slots = clear->getGirlSlots();
        // Must hold before the loop, which indexes the expected names by the slots found.
        ASSERT_EQ(slots.size(), c.slots.size());
        for (size_t k = 0; k < slots.size(); ++k) {
            EXPECT_EQ(slots[k]->getName(), c.slots[k]);
            engine::Node* girl = slots[k]->getChildByName("clear_gial_1")->getChildByTag(1);
            ASSERT_NE(girl, nullptr);
            // An id without a girl record shows the default girl's layout.
            EXPECT_EQ(girl->getName(), c.layouts[k]);
            EXPECT_FLOAT_EQ(girl->getScale(), 0.4f);
        }
        EXPECT_FLOAT_EQ(clear->getRoot()->getChildByName("//Clear_chara_BG")->getScaleX(), c.backgroundScaleX);
        clear->removeFromParent();
    }
}

struct LockedCase {
    const char* name;
    int stage;
    std::string message;
};

TEST_F(ClearScreenTest, NextOnALockedOrMissingStageOpensTheLockedPopupAndStays) {
    // The text for a missing next stage comes from the master's words, so a known one is put
    // there.
    game()->editMaster().words["popupStageLockedNoRelease"] = "coming soon";
    const LockedCase cases[] = {
        // With no clear records the first area is all that is open: stage 8 is its last.
        {"locked", 8, "あと" + std::to_string(game()->getRequireClearCount()) + "ステージクリアで\n新ステージ解放！"},
        {"the last stage there is", 3, "coming soon"},
    };
    for (const LockedCase& c : cases) {
        SCOPED_TRACE(c.name);
        game()->setStageNumber(c.stage);
        RecordingClear* clear = addClear();
        clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        m_harness.advanceSeconds(0.5);
        // The stage number must not move when the way on is refused, or a later press would start
        // from the wrong stage.
        EXPECT_EQ(game()->getStageNumber(), c.stage);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_scene);
        EXPECT_TRUE(game()->getIsPopShow());
        auto* locked = childOf<PopupLockedStage>(clear);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(textOf(locked, "Text_1"), c.message);
        // Closing it leaves the screen as it was; the popup goes away by itself.
        tapWidget(find(locked, "btn_close"));
        // The flag has to fall with the popup, as the screen's buttons do nothing while it is set.
        EXPECT_FALSE(game()->getIsPopShow());
        EXPECT_EQ(childOf<PopupLockedStage>(clear), nullptr);
        clear->removeFromParent();
    }
}

// Stage 4 is given a map that can start, so the press really leads on instead of opening the
// locked popup.
TEST_F(ClearScreenTest, NextOpensTheNextStageOnceHoweverOftenItIsPressed) {
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "4, '" + kPlayableMap + "'");
    game()->setStageNumber(3);
    RecordingClear* clear = addClear();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // The second press comes before any frame has run, while the old screen is still there. It
    // must not count on to stage 5.
    clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(game()->getStageNumber(), 4);
    // The number changes with the press, but the new scene takes over only as frames run.
    m_harness.advanceFrames(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), running);
    EXPECT_EQ(game()->getStageNumber(), 4);
}

TEST_F(ClearScreenTest, NextToAStageThatCannotStartStaysAndCanBePressedAgain) {
    // The map is cut off inside its first tag, so the stage exists but cannot be read.
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "4, '<map'");
    game()->setStageNumber(3);
    RecordingClear* clear = addClear();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    m_harness.advanceFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running);
    // The number must be 3 again after the failed start. Otherwise the next press would look for
    // stage 5.
    EXPECT_EQ(game()->getStageNumber(), 3);
    // Once the stage can be read, the same button leads on.
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "4, '" + kPlayableMap + "'");
    // The guard against double presses must not stay set after a failure, or this press would do
    // nothing.
    clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    m_harness.advanceFrames(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), running);
    EXPECT_EQ(game()->getStageNumber(), 4);
}

TEST_F(ClearScreenTest, ButtonsDoNothingWhileAPopupIsOpen) {
    // With a playable stage 4 the press would lead on if the popup did not hold it back, so an
    // unchanged number means something.
    table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", "4, '" + kPlayableMap + "'");
    game()->setStageNumber(3);
    // Sets the flag without opening a popup: the flag alone must block the buttons.
    game()->setIsPopShow(true);
    RecordingClear* clear = addClear();
    clear->pushStageNext(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    clear->pushStageSelect(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // Gives a scene change time to happen, so that its absence can be trusted.
    m_harness.advanceFrames(2);
    EXPECT_EQ(game()->getStageNumber(), 3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_scene);
}

}  // namespace
