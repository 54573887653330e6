// The stage select through the real scene: pages and their counter, cell tilts and states, taps
// and drags on cells, paging by buttons and by drags, the tutorial form, the event page and the
// reward list.
#include "engine/ui/Button.h"
#include "SelectFixture.h"

#include <cmath>
#include <vector>

#include "data/TimeUtil.h"
#include "engine/ui/PageView.h"
#include "gameplay/GameScene.h"
#include "gameplay/PhysicsShapeCache.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"
#include "state/RankingManager.h"
#include "ui/PopupLockedStage.h"
#include "ui/PopupRewardHeart.h"

namespace {

using selecttest::SelectTest;
using Touch = engine::ui::Widget::TouchEventType;

// Tests first set the tables, the records and the stored page, then open the scene, and read the
// result from its nodes and from the game state. Taps and drags go through the harness at a node's
// place on screen; where only the outcome matters, the handler is called directly with ENDED.
class StageSelectTest : public SelectTest {
protected:
    // Each call runs a new scene in place of the current one and plays 40 frames, so pointers
    // taken from an earlier scene are not to be used after it. The result is null when some other
    // scene is running.
    StageSelectScene* openSelect() { return open<StageSelectScene>(StageSelectScene::createScene()); }

    /// Every area open and exactly `stages` normal stages in the tables.
    void keepStages(int stages) {
        // Rows are only removed, never added: keepStages(17) followed by keepStages(16) works, the
        // other way round leaves 16 stages.
        table(sqliteDAO::kTiled)->deleteBySentence("id > " + std::to_string(stages));
        game()->editMaster().areaUnlocks.clear();
        // Areas 1 and 2 ask for no clears, so both are open at once and the number of rows alone
        // decides which stage is the newest.
        game()->editMaster().areaUnlocks[1].clearCount = 0;
        game()->editMaster().areaUnlocks[2].clearCount = 0;
        game()->userStages[1].id = 1;
    }
    // A record whose id equals its stage number counts as cleared. Records above upTo are left
    // alone, so a smaller second call does not take clears back.
    static void clearStages(int upTo) {
        for (int s = 1; s <= upTo; ++s)
            game()->userStages[s].id = s;
    }
    /// The cell of a stage (its "btn_S" carries the stage number as its tag).
    static engine::Node* cellButton(StageSelectScene* select, int stage) {
        // Goes through the cells of all pages, not just the one in view, and finds locked cells
        // too. Null means that no cell carries that number, which one test uses to show that there
        // is no cell 81.
        for (engine::ui::Widget* page : select->getPageView()->getPages()) {
            for (engine::Node* cell : page->getChildren()) {
                engine::Node* button = cell->getChildByName("btn_S");
                if (button && button->getTag() == stage) return button;
            }
        }
        return nullptr;
    }
    // One value for each child of each page, in page order, so its size also serves as the number
    // of cells: two pages give 32.
    static std::vector<float> tilts(StageSelectScene* select) {
        std::vector<float> out;
        for (engine::ui::Widget* page : select->getPageView()->getPages())
            for (engine::Node* cell : page->getChildren())
                out.push_back(cell->getRotation());
        return out;
    }
    // The pictures are asked in a fixed order, clear before locked before open, so the first
    // visible one decides. The button must not be null, as its parent is the cell that holds the
    // pictures; "?" means that none of the three is visible.
    static std::string stateOf(engine::Node* button) {
        engine::Node* cell = button->getParent();
        if (cell->getChildByName("Stage_list_clear")->isVisible()) return "clear";
        if (cell->getChildByName("Stage_list_01_2")->isVisible()) return "locked";
        return cell->getChildByName("Stage_list_01_1")->isVisible() ? "open" : "?";
    }
    std::string pageCounter(StageSelectScene* select) { return textOf(select->getStagePanel(), "stage_No"); }
};

TEST_F(StageSelectTest, SixteenStagesFillAPageAndTheSeventeenthOpensASecond) {
    struct Case {
        int stages;
        int pages;
        const char* counter;
        bool next;
    };
    // The larger case has to come first, because keepStages only deletes: 17 stages can be cut to
    // 16, but not the reverse.
    for (const Case& c : {Case{17, 2, "1 / 2", true}, Case{16, 1, "1 / 1", false}}) {
        SCOPED_TRACE(c.stages);
        // Page 1 is the second page, counted from 0. With 16 stages there is only page 0, so the
        // stored number points past the end and the counter must still read "1 / 1".
        if (c.pages == 1) game()->setPageNumber(1);
        keepStages(c.stages);
        // The second case keeps the page of the first: a page that no longer exists reads as the last.
        if (c.pages == 2) game()->setPageNumber(0);
        StageSelectScene* select = openSelect();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getPageCount(), c.pages);
        EXPECT_EQ(select->getPageView()->getPageCount(), c.pages);
        EXPECT_EQ(pageCounter(select), c.counter);
        engine::Node* stageBg = select->getStagePanel()->getChildByName("Stage_BG");
        EXPECT_EQ(stageBg->getChildByName("btn_next")->isVisible(), c.next);
        EXPECT_FALSE(stageBg->getChildByName("btn_back")->isVisible());
        // Every page holds sixteen cells; those past the newest stage are locked.
        EXPECT_EQ(tilts(select).size(), static_cast<size_t>(16 * c.pages));
        // Stage 17 is the first cell of the second page, and with both areas open it is playable.
        EXPECT_EQ(stateOf(cellButton(select, c.stages)), "open");
        if (c.pages == 2) {
            // There is no stage 18 in the table, yet the page is filled up to sixteen cells and
            // the surplus ones look locked.
            EXPECT_EQ(stateOf(cellButton(select, 18)), "locked");
        }
    }
}

// Ten areas of the shipped ladder and eighty stages: five pages; the last area opens with six
// clears of the ninth, and until then its stages are locked cells on the fifth page.
TEST_F(StageSelectTest, EightyStagesInTenAreasMakeFivePages) {
    std::string map = table(sqliteDAO::kTiled)->getOneDataById(3, "tmx");
    ASSERT_FALSE(map.empty());
    // The map is pasted between single quotes in the SQL below; a quote inside it would end the
    // literal early.
    ASSERT_EQ(map.find('\''), std::string::npos);
    for (int s = 33; s <= 80; ++s)
        table(sqliteDAO::kTiled)->replaceBySentence("id, tmx", std::to_string(s) + ", '" + map + "'");
    ASSERT_EQ(game()->getAreaUnlocks().size(), 10u);
    struct Case {
        int clearsOfArea9;
        int newest;
        const char* last;  // stage 80's cell
    };
    // With eight stages to an area, area 9 covers stages 65 to 72 and area 10 covers 73 to 80.
    // Five clears in area 9 leave 72 as the newest stage, and the sixth opens area 10 up to 80.
    for (const Case& c : {Case{5, 72, "locked"}, Case{6, 80, "open"}}) {
        SCOPED_TRACE(c.clearsOfArea9);
        game()->userStages.clear();
        // Stage i of an area has the number 8 * (area - 1) + i. For area 9 the sixth is 64 + 6 =
        // 70, which is why stage 70 is the cell that changes between the two cases.
        for (int area = 1; area <= 9; ++area)
            for (int i = 1; i <= (area == 9 ? c.clearsOfArea9 : 6); ++i) game()->userStages[8 * (area - 1) + i].id = 8 * (area - 1) + i;
        game()->setPageNumber(0);
        StageSelectScene* select = openSelect();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(game()->getNewestUnlockStage(), c.newest);
        // Eighty cells at sixteen a page fill five pages exactly, also while the last area is
        // still closed.
        EXPECT_EQ(select->getPageCount(), 5);
        EXPECT_EQ(pageCounter(select), "1 / 5");
        EXPECT_EQ(tilts(select).size(), 80u);
        EXPECT_EQ(stateOf(cellButton(select, 72)), "open");
        EXPECT_EQ(stateOf(cellButton(select, 70)), c.clearsOfArea9 == 6 ? "clear" : "open");
        EXPECT_EQ(stateOf(cellButton(select, 80)), c.last);
        // The last page is full, so no surplus cell follows stage 80.
        EXPECT_EQ(cellButton(select, 81), nullptr);
        // Drops the running scene, so that the next case starts without it.
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StageSelectTest, CellStatesFollowTheRecordsAndTheUnlockedStages) {
    clearStages(3);
    StageSelectScene* select = openSelect();
    // Taken from the game instead of written as a number, so the test follows the unlock rules of
    // the bundled data. The next stage must still lie on a page, as its cell is read below.
    int newest = game()->getNewestUnlockStage();
    EXPECT_EQ(stateOf(cellButton(select, 1)), "clear");
    EXPECT_EQ(stateOf(cellButton(select, 3)), "clear");
    EXPECT_EQ(stateOf(cellButton(select, 4)), "open");
    EXPECT_EQ(stateOf(cellButton(select, newest)), "open");
    EXPECT_EQ(stateOf(cellButton(select, newest + 1)), "locked");
    // The number is a label of the cell, not of the button, hence the step up to the parent.
    EXPECT_EQ(textOf(cellButton(select, 4)->getParent(), "Stage_No"), "4");
}

// The tilts look random but must be repeatable: two scenes built one after the other are compared
// cell by cell, and each tilt is a whole number from -3 to 3.
TEST_F(StageSelectTest, TheTiltsAreTheSameEveryTime) {
    std::vector<float> first = tilts(openSelect());
    std::vector<float> second = tilts(openSelect());
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first, second);
    bool someTilted = false;
    for (float t : first) {
        EXPECT_GE(t, -3);
        EXPECT_LE(t, 3);
        EXPECT_EQ(t, std::round(t));
        someTilted = someTilted || t != 0;
    }
    // Without this, a page of cells that all stand straight would pass every check above.
    EXPECT_TRUE(someTilted);
}

TEST_F(StageSelectTest, ATapStartsTheStageAndADragOfMoreThanThirtyDoesNot) {
    struct Case {
        float drag;
        bool starts;
    };
    // The limit is inclusive: a finger that moves by 30 still counts as a tap, one that moves by
    // 31 does not.
    for (const Case& c : {Case{0, true}, Case{30, true}, Case{31, false}}) {
        SCOPED_TRACE(c.drag);
        clearStages(3);
        // Starts from another stage than the one tapped, so the number changes to 2 only if the
        // tap really starts it.
        game()->setStageNumber(1);
        StageSelectScene* select = openSelect();
        engine::Vec2 at = centreOf(cellButton(select, 2));
        // The drag goes straight up or down, so it cannot be taken for the sideways drag that
        // turns a page.
        m_harness.drag(at, at + engine::Vec2(0, c.drag), 4);
        m_harness.advanceFrames(40);
        EXPECT_EQ(layerOf<GameScene>() != nullptr, c.starts);
        EXPECT_EQ(game()->getStageNumber(), c.starts ? 2 : 1);
        EXPECT_FALSE(game()->getIsEventStage());
    }
}

TEST_F(StageSelectTest, ALockedCellShowsTheLockedPopupAndStays) {
    StageSelectScene* select = openSelect();
    // The first locked stage is the one just after the newest unlocked one, here for a player with
    // no clears set by the test.
    int newest = game()->getNewestUnlockStage();
    tapNode(cellButton(select, newest + 1));
    m_harness.advanceFrames(30);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
    EXPECT_TRUE(game()->getIsPopShow());
    bool shown = false;
    // The popup is looked for among the direct children of the layer; the flag above alone would
    // not tell which popup is open.
    for (engine::Node* child : select->getChildren())
        shown = shown || dynamic_cast<PopupLockedStage*>(child);
    EXPECT_TRUE(shown);
}

TEST_F(StageSelectTest, PagesTurnByButtonsAndByDragsAndTheSceneReopensThere) {
    keepStages(32);
    game()->setPageNumber(0);
    StageSelectScene* select = openSelect();
    ASSERT_EQ(select->getPageCount(), 2);
    engine::Node* stageBg = select->getStagePanel()->getChildByName("Stage_BG");
    tapNode(stageBg->getChildByName("btn_next"));
    // The turn is animated, so the page index and the counter are read after 30 frames.
    m_harness.advanceFrames(30);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(pageCounter(select), "2 / 2");
    EXPECT_TRUE(stageBg->getChildByName("btn_back")->isVisible());
    EXPECT_FALSE(stageBg->getChildByName("btn_next")->isVisible());
    // A long drag to the right, starting on a cell, turns back a page and starts no stage.
    engine::Vec2 from = centreOf(cellButton(select, 16 + 6));
    // The start is the sixth cell of the second page, 16 + 6 = 22. Starting on a cell matters: the
    // same touch could start that stage, and the check for no game scene below shows that the page
    // view took it instead.
    m_harness.drag(from, from + engine::Vec2(500, 0), 12);
    m_harness.advanceFrames(30);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_EQ(pageCounter(select), "1 / 2");
    // The page is stored when it turns, not when the scene is left, so the number is already 0
    // here.
    EXPECT_EQ(game()->getPageNumber(), 0);
    EXPECT_EQ(layerOf<GameScene>(), nullptr);
    // A short sideways drag springs back.
    from = centreOf(cellButton(select, 6));
    // 120 is not enough to turn the page, while the 500 above was. The drag goes left, towards the
    // second page, so the index could have changed.
    m_harness.drag(from, from + engine::Vec2(-120, 0), 6);
    m_harness.advanceFrames(30);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), 0);
    // A tap inside the buttons' lock would be ignored and the page would stay where it is, so each
    // further tap on a paging button waits first.
    waitLock();
    tapNode(stageBg->getChildByName("btn_next"));
    m_harness.advanceFrames(30);
    waitLock();
    tapNode(stageBg->getChildByName("btn_back"));
    m_harness.advanceFrames(30);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), 0);
    waitLock();
    tapNode(stageBg->getChildByName("btn_next"));
    m_harness.advanceFrames(30);
    EXPECT_EQ(game()->getPageNumber(), 1);
    // The reopened scene takes its page from the stored number 1, not from the old page view.
    StageSelectScene* again = openSelect();
    EXPECT_EQ(again->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(pageCounter(again), "2 / 2");
}

TEST_F(StageSelectTest, TheNewestStageShowOpensThePageOfTheNewestClearedStage) {
    keepStages(32);
    clearStages(20);
    // The stored page is set to the first one, so landing on the second can only come from the
    // flag set next.
    game()->setPageNumber(0);
    game()->setIsNewestStageShow(true);
    StageSelectScene* select = openSelect();
    // Stage 20 gives (20 - 1) / 16 = 1, the second page. The subtraction keeps stage 16 on the
    // first: 15 / 16 = 0, where 16 / 16 would give 1. The fixed 1 below guards against both sides
    // of this check being wrong together.
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), (game()->getNewestCleardStage() - 1) / 16);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), 1);
    // Opening the scene uses the flag up, so a later opening goes by the stored page again.
    EXPECT_FALSE(game()->getIsNewestStageShow());
}

TEST_F(StageSelectTest, TheTutorialFormResetsHeartsEachTimeAndOnlyStageOneReacts) {
    game()->resetTutorialProgress(kTutorialNone);
    // Gives the scene records to wipe; without them the check inside the loop would pass for
    // nothing.
    clearStages(5);
    int start = static_cast<int>(game()->getParameter("startHeart"));
    // Two rounds with different balances show that the reset happens on each opening and ends at
    // the same value, whatever the player held.
    for (int heartsBefore : {50, 40}) {
        game()->setHeart(heartsBefore);
        StageSelectScene* select = openSelect();
        ASSERT_TRUE(select->isTutorialForm());
        EXPECT_EQ(game()->getHeart(), start);
        EXPECT_EQ(textOf(select->getRootNode(), "heart_text"), std::to_string(start));
        // The emptiness test comes first because the index operator would add a record for stage 1
        // to an empty map.
        EXPECT_TRUE(game()->userStages.empty() || game()->userStages[1].id == 0) << "the cleared records are cleared";
        ASSERT_NE(select->getHandPointer(), nullptr);
        EXPECT_EQ(textOf(select->getTutorialOverlay(), "Text"), game()->getWord("tutorial1"));
    }
    // The pointer from the loop is out of scope, so the layer of the last round is fetched again
    // from the running scene.
    StageSelectScene* select = layerOf<StageSelectScene>();
    // Stage 2 is tapped first: it must leave the scene as it is, so that the tap on stage 1
    // afterwards still has something to start.
    tapNode(cellButton(select, 2));
    m_harness.advanceFrames(40);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
    tapNode(cellButton(select, 1));
    m_harness.advanceFrames(40);
    EXPECT_NE(layerOf<GameScene>(), nullptr);
    EXPECT_EQ(game()->getStageNumber(), 1);
}

TEST_F(StageSelectTest, ADownloadedStartHeartOutOfRangeGivesNoHearts) {
    game()->resetTutorialProgress(kTutorialNone);
    struct Case {
        float value;
        int hearts;
    };
    // Turning a float that is NaN, infinite or beyond the range of int into an int is undefined in
    // C++, so such values have to be caught before the conversion. The negative value would
    // convert without trouble, but is no valid number of hearts.
    const Case cases[] = {{7, 7}, {1e30f, 0}, {-5, 0}, {std::nanf(""), 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        game()->editMaster().parameters["startHeart"] = c.value;
        // A balance of 50 beforehand shows that the expected 0 was written by the opening and not
        // simply left over.
        game()->setHeart(50);
        ASSERT_TRUE(openSelect()->isTutorialForm());
        EXPECT_EQ(game()->getHeart(), c.hearts) << "startHeart " << c.value;
    }
}

TEST_F(StageSelectTest, TheEventPageShowsTheRankOrTheNonParticipantWordAndThePrize) {
    // The event that runs on the fixture's fixed date.
    int id = 1;
    struct Case {
        int rank, score;
        std::string rankText;
        int prizeRank;
    };
    const std::string none = game()->getWord("nonparticipate");
    // A player who has not scored is no one's first, whatever rank the server reported.
    const Case cases[] = {{0, 12, none, 0}, {-3, 12, none, 0}, {1, 12, "1", 1}, {7, 12, "7", 7}, {1, 0, none, 0}};
    ASSERT_FALSE(none.empty());
    // The words are replaced before the page is built, so a "/" in the dates, and no "月", proves
    // that the date text uses them and not fixed characters.
    game()->editMaster().words["monthText"] = "/";
    game()->editMaster().words["dayText"] = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " score " << c.score);
        game()->userRankings[id].rank = c.rank;
        game()->setRankingScore(id, c.score);
        game()->setIsEventStage(true);
        StageSelectScene* select = openSelect();
        engine::Node* page = select->getStagePanel()->getChildByName("eve_BG_0");
        EXPECT_EQ(textOf(page, "ranking_text_01_2"), c.rankText);
        EXPECT_EQ(textOf(page, "ranking_text_02_2"), std::to_string(c.score));
        EXPECT_EQ(textOf(page, "ranking_text_03_2"), game()->getPresentStringByRank(c.prizeRank));
        EXPECT_EQ(textOf(page, "event_title"), game()->getRanking(id).rankingName);
        // The dates are written with the words of the master data.
        std::string days = textOf(page, "eve_text_day");
        // rfind with position 0 looks at the start of the text only, so a result of 0 means that
        // the text begins with this heading.
        EXPECT_EQ(days.rfind("開催期間:", 0), 0u);
        EXPECT_EQ(days.find("月"), std::string::npos) << days;
        EXPECT_NE(days.find('/'), std::string::npos) << days;
        EXPECT_FALSE(page->getChildByName("btn_next")->isVisible());
    }
    // A rank that is listed gets its prize, not "なし".
    EXPECT_NE(game()->getPresentStringByRank(1), "なし");
}

// The page shown has the pink tab with a white title; opened on the event page, the stage tab
// takes the player back to the stages.
TEST_F(StageSelectTest, TheSelectedTabIsPinkAndTheStageTabWorksFromTheEventPage) {
    game()->setIsEventStage(true);
    StageSelectScene* select = openSelect();
    auto* stages = dynamic_cast<engine::ui::Button*>(find(select->getStagePanel(), "btn_Change_nomal"));
    auto* event = dynamic_cast<engine::ui::Button*>(find(select->getStagePanel(), "btn_Change_event"));
    // A missing node and one that is not a button both end as null, and the lines below use both
    // pointers.
    ASSERT_TRUE(stages && event);
    EXPECT_EQ(event->getTitleColor(), engine::Color3B(255, 255, 255));
    EXPECT_NE(stages->getTitleColor(), engine::Color3B(255, 255, 255));
    // The tap goes through the screen and not to the handler, so it also shows that the tab can be
    // reached from the event page.
    tapNode(stages);
    m_harness.advanceFrames(30);
    EXPECT_FALSE(game()->getIsEventStage());
    EXPECT_EQ(stages->getTitleColor(), engine::Color3B(255, 255, 255));
    EXPECT_NE(event->getTitleColor(), engine::Color3B(255, 255, 255));
}

// The shipped master data holds two event periods back to back; the date picks the one that runs:
// its page (name, texts, prize, reward list), its stages and its loop rewards.
TEST_F(StageSelectTest, TheDatePicksTheEventItsPageItsStagesAndItsRewards) {
    struct Case {
        const char* now;
        int ranking;
        const char* name;
        int firstStage;
        const char* firstPrize;
        const char* firstLoop;  // the reward list's headline quantity
    };
    // The second and third rows are one second apart and fix the changeover: the first event runs
    // through the last second of March, the second starts with April. The last row lies years
    // later and still belongs to the second event.
    const Case cases[] = {
        {"2027-01-02 12:00:00", 1, "ハートフェスティバル", 1, "ノノ・ダークスター × 1", "05"},
        {"2027-03-31 23:59:59", 1, "ハートフェスティバル", 1, "ノノ・ダークスター × 1", "05"},
        {"2027-04-01 00:00:00", 2, "星空フェスティバル", 9, "モモ・プリンセス × 1", "08"},
        {"2031-08-15 09:30:00", 2, "星空フェスティバル", 9, "モモ・プリンセス × 1", "08"},
    };
    ASSERT_EQ(game()->getRankings().size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // The clock is set before anything else in the round, since the active event is worked out
        // from it.
        MLUtil::TimeUtil::setFixedNow(MLUtil::TimeUtil::convertDate(c.now));
        EXPECT_EQ(RankingManager::getInstance()->getActiveRankingId(), c.ranking);
        EXPECT_TRUE(game()->isEnableEvent());
        const Ranking& event = game()->getRanking(c.ranking);
        // Placed first with a score: an unscored player is not placed and wins nothing.
        game()->userRankings[c.ranking].rank = 1;
        // The score has to be above 0, otherwise the rank set above would not count and the page
        // would show no prize for it.
        game()->setRankingScore(c.ranking, 3);
        game()->setIsEventStage(true);
        StageSelectScene* select = openSelect();
        ASSERT_NE(select, nullptr);
        engine::Node* page = select->getStagePanel()->getChildByName("eve_BG_0");
        EXPECT_EQ(textOf(page, "event_title"), c.name);
        EXPECT_EQ(textOf(find(page, "rnking_text_01_1"), "eve_text_1_1"), event.text1);
        EXPECT_EQ(textOf(find(page, "rnking_text_03_1"), "eve_text_1_1"), event.text3);
        EXPECT_EQ(textOf(page, "ranking_text_03_2"), c.firstPrize);
        // The reward list is this event's: its first loop reward heads it, no other event's row follows.
        select->pushRankingReward(nullptr, Touch::ENDED);
        m_harness.advanceFrames(20);
        engine::Node* list = find(select->getRankingRewardPop(), "pop_anim_node");
        ASSERT_NE(list, nullptr);
        // The headline quantity is padded to two digits, such as "05" or "08", and differs between
        // the events, so it tells whose list is open.
        EXPECT_EQ(textOf(list->getChildByName("FileNode_1"), "Text_nomber"), c.firstLoop);
        EXPECT_EQ(textOf(list->getChildByName("FileNode_2_0"), "Text_ranking"), "10位〜9999位");
        EXPECT_FALSE(list->getChildByName("FileNode_3_0")->isVisible()) << "a row of another event";
        // The list is closed before the tap on btn_play, which goes to the screen and would
        // otherwise meet the open popup.
        select->pushCloseRankingReward(nullptr, Touch::ENDED);
        m_harness.advanceFrames(20);
        // Play: the event's first stage, its map from the event tables.
        tapNode(find(select->getStagePanel(), "btn_play"));
        m_harness.advanceFrames(2);
        ASSERT_NE(layerOf<GameScene>(), nullptr);
        // With no progress the event starts at its own first stage: 1 for the first event, 9 for
        // the second.
        EXPECT_EQ(game()->getStageNumber(), c.firstStage);
        EXPECT_EQ(game()->getCurrentStageTmx(),
                  table(sqliteDAO::kTiledEvent)->getOneDataById(c.firstStage, "tmx"));
        EXPECT_NE(game()->getCurrentStageTmx().find("<map"), std::string::npos);
        // The last stage of the loop pays this event's first loop reward and counts this event's loop.
        const int length = event.stageEnd - event.stageTop + 1;
        // Both ends belong to the loop, hence the + 1: stages 1 to 8 and 9 to 16 each make 8.
        EXPECT_EQ(length, 8);
        // Progress counts the stages already done in this loop, so 7 of 8 puts the player on the
        // last one: 1 + 7 = 8, or 9 + 7 = 16.
        game()->userRankings[c.ranking].progress = length - 1;
        game()->userRankings[c.ranking].loopCount = 0;
        // Called for its effect, and the result is dropped: the stage number checked below is
        // expected to follow the new progress.
        game()->getCurrentStageTmx();
        RankingLoopReward reward = game()->getCurrentRankingLoopReward();
        EXPECT_EQ(reward.ranking_id, c.ranking);
        EXPECT_EQ(game()->getStageNumber(), c.firstStage + length - 1) << "the loop's last stage";
        // Clearing the last stage closes the loop: the loop count goes from 0 to 1 and the
        // progress from 7 back to 0.
        ASSERT_TRUE(game()->recordClear(0));
        EXPECT_EQ(game()->getLastClear().loopReward.id, reward.id);
        EXPECT_EQ(game()->getUserRanking(c.ranking).loopCount, 1);
        EXPECT_EQ(game()->getUserRanking(c.ranking).progress, 0);
        engine::Director::getInstance()->reset();
    }
    // Each event kept its own progress.
    EXPECT_EQ(game()->getUserRanking(1).loopCount, 1);
    // Each event was played in two rounds, but every round sets its loop count to 0 first, so the
    // result is 1 and not 2.
    EXPECT_EQ(game()->getUserRanking(2).loopCount, 1);
    MLUtil::TimeUtil::setFixedNow(0);
}

TEST_F(StageSelectTest, TheEventAndNormalSwitchesChangeThePageOnlyOnce) {
    game()->setIsEventStage(false);
    StageSelectScene* select = openSelect();
    // Already on the normal stages, so this press has nothing to change.
    select->pushNormalStage(nullptr, Touch::ENDED);
    EXPECT_FALSE(game()->getIsEventStage());
    select->pushEventStage(nullptr, Touch::ENDED);
    m_harness.advanceFrames(30);
    EXPECT_TRUE(game()->getIsEventStage());
    engine::Node* eventPage = select->getStagePanel()->getChildByName("eve_BG_0");
    // x = 0 is where the page shown comes to rest.
    EXPECT_FLOAT_EQ(eventPage->getPositionX(), 0);
    // Again on the event page: nothing moves.
    select->pushEventStage(nullptr, Touch::ENDED);
    // A repeated press is looked at after 5 frames and not 30, so a slide that wrongly began again
    // would be caught while the page is still away from 0.
    m_harness.advanceFrames(5);
    EXPECT_FLOAT_EQ(eventPage->getPositionX(), 0);
    select->pushNormalStage(nullptr, Touch::ENDED);
    m_harness.advanceFrames(30);
    EXPECT_FALSE(game()->getIsEventStage());
    EXPECT_FLOAT_EQ(select->getStagePanel()->getChildByName("Stage_BG")->getPositionX(), 0);
}

TEST_F(StageSelectTest, PlayOnTheEventPageStartsTheEventStage) {
    game()->setIsEventStage(true);
    StageSelectScene* select = openSelect();
    // Goes through the screen, so btn_play has to be visible and within reach on the event page.
    tapNode(find(select->getStagePanel(), "btn_play"));
    m_harness.advanceFrames(2);
    EXPECT_NE(layerOf<GameScene>(), nullptr);
    EXPECT_TRUE(game()->getIsEventStage());
}

TEST_F(StageSelectTest, BackLeavesForTheTitle) {
    StageSelectScene* select = openSelect();
    // The paging button in Stage_BG is also called btn_back, so the search first goes to stage_top
    // and then takes the button there.
    tapNode(find(select->getRootNode(), "stage_top")->getChildByName("btn_back"));
    m_harness.advanceFrames(40);
    EXPECT_NE(layerOf<TitleScene>(), nullptr);
}

TEST_F(StageSelectTest, TheRewardListFillsRowsUpToTheFirstMissingRecord) {
    auto& rewards = game()->editMaster().rankingLoopRewards;
    // The shipped rewards are removed, so the list can only show the four records below.
    rewards.clear();
    // The third and fourth values are the span the row covers, and the sixth is the quantity
    // shown: this record gives the headline "1" to "3" with "05".
    rewards[1] = {1, 1, 1, 3, true, 5, 0};
    rewards[2] = {2, 1, 4, 4, true, 7, 0};
    rewards[3] = {3, 1, 5, 9, false, 1, 2};
    rewards[5] = {5, 1, 10, 10, true, 9, 0};  // after the gap: never shown
    StageSelectScene* select = openSelect();
    select->pushRankingReward(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    engine::Node* list = find(select->getRankingRewardPop(), "pop_anim_node");
    ASSERT_NE(list, nullptr);
    engine::Node* head = list->getChildByName("FileNode_1");
    EXPECT_EQ(textOf(head, "Text_ranking"), "1");
    EXPECT_EQ(textOf(head, "Text_ranking_2"), "3");
    // The span 1 to 3 has two different ends, so the second number shows and Text_1ver stays
    // hidden.
    EXPECT_TRUE(head->getChildByName("Text_ranking_2")->isVisible());
    EXPECT_FALSE(head->getChildByName("Text_1ver")->isVisible());
    EXPECT_EQ(textOf(head, "Text_nomber"), "05");
    // The nodes do not follow each other by name: the second and third records fill FileNode_2 and
    // FileNode_3, and FileNode_2_0 would be next.
    engine::Node* rows[] = {list->getChildByName("FileNode_2"), list->getChildByName("FileNode_3"),
                            list->getChildByName("FileNode_2_0")};
    // From 4 to 4 is a single place, so it is written once, "4位" and not "4位〜4位".
    EXPECT_EQ(textOf(rows[0], "Text_ranking"), "4位");
    // The rows pad the quantity to three digits, the headline to two: 7 gives "007" here, while 5
    // gave "05" above.
    EXPECT_EQ(textOf(rows[0], "Text_nomber"), "007");
    EXPECT_EQ(textOf(rows[1], "Text_ranking"), "5位〜9位");
    EXPECT_FALSE(rows[1]->getChildByName("POP_eve_heart_2")->isVisible());
    // Record 4 does not exist, so filling stops after the third and the remaining rows are hidden,
    // although record 5 is there.
    for (const char* hidden : {"FileNode_2_0", "FileNode_3_0", "FileNode_2_1"})
        EXPECT_FALSE(list->getChildByName(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(game()->getIsPopShow());
    select->pushCloseRankingReward(nullptr, Touch::ENDED);
    m_harness.advanceFrames(20);
    // Closing also has to release the popup flag, not just hide the list.
    EXPECT_FALSE(game()->getIsPopShow());
    EXPECT_FALSE(select->getRankingRewardPop()->isVisible());
}

TEST_F(StageSelectTest, TheRankingRefreshStoresTheReportedRankAndRaisesTheScore) {
    game()->setRankingScore(1, 30);
    openSelect();
    // Opening the scene is enough to send the scores; no button is pressed.
    EXPECT_EQ(m_host.count(host::methods::kSendRanking), game()->getRankings().size()) << "one send per ranking";
    EXPECT_EQ(m_host.count(host::methods::kGetRankingList), 0u) << "the rank is read after the scores are sent";
    std::string id = game()->getRanking(1).lobiId;
    // The reply to the send is what triggers the request for the ranks, so the count goes from 0
    // to 1 here.
    m_host.fireSendRanking("ok");
    EXPECT_EQ(m_host.count(host::methods::kGetRankingList), 1u);
    // The rank and the score arrive as strings, "4" and "55", and are stored as numbers. The entry
    // is matched to ranking 1 by the id read above.
    m_host.fireRankingList(R"({"rankings":[{"ranking":{"id":")" + id +
                           R"("},"order":{"rank":"4","name":"me","score":"55"}}]})");
    m_harness.advanceFrames(2);
    EXPECT_EQ(game()->userRankings[1].rank, 4);
    // The reported 55 is higher than the local 30 and replaces it.
    EXPECT_EQ(game()->getRankingScore(1), 55);
}

// Opening the stage select reads the cells' states without adding a record for any stage (the
// newest cleared stage is counted from those records), and a rank reported for a player with no
// record yet makes a proper one, its score 0.
TEST_F(StageSelectTest, ARankReportedWithoutARecordMakesAProperOne) {
    game()->userRankings.erase(1);
    // Counted before the scene opens and compared at the end: reading a cell's state with the
    // index operator of the map would add records and change the size.
    size_t stages = game()->userStages.size();
    openSelect();
    std::string id = game()->getRanking(1).lobiId;
    m_host.fireSendRanking("ok");
    m_host.fireRankingList(R"({"rankings":[{"ranking":{"id":")" + id +
                           R"("},"order":{"rank":"9","name":"me","score":"0"}}]})");
    m_harness.advanceFrames(2);
    // count looks without inserting, so it shows that the reply made the record and the test did
    // not.
    ASSERT_EQ(game()->userRankings.count(1), 1u);
    EXPECT_EQ(game()->getUserRanking(1).rank, 9);
    EXPECT_EQ(game()->getRankingScore(1), 0);
    EXPECT_EQ(game()->userStages.size(), stages);
}

}  // namespace

namespace {

TEST_F(StageSelectTest, TheGameScenesStageSelectButtonOpensTheStageSelect) {
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    // Gives the player clears, so that stage 2 is a stage already played when the game scene
    // starts on it.
    clearStages(3);
    game()->setStageNumber(2);
    m_harness.runScene(GameScene::createScene());
    m_harness.advanceFrames(2);
    GameScene* stage = layerOf<GameScene>();
    // Fatal, because the handler is called on this pointer next.
    ASSERT_NE(stage, nullptr);
    stage->pushStageSelect(nullptr, Touch::ENDED);
    m_harness.advanceFrames(2);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
}

}  // namespace

namespace {

// Both ways to the heart video (the video button, and the gacha short of hearts) end in the
// reward popup and a refreshed heart counter.
TEST_F(StageSelectTest, TheHeartVideoAndTheGachaShortagePopupBothEndInTheRewardPopup) {
    // Installs the app's advert callback, so that the codes fired through the host below reach the
    // game.
    AppDelegate::setAdCB();
    constexpr int kStart = 102, kFinished = 104, kReward = 105;
    for (bool viaGacha : {false, true}) {
        SCOPED_TRACE(viaGacha ? "gacha shortage" : "video button");
        game()->editMaster().parameters["adReward"] = 3;
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsMovieEnable(true);
        // A cost of 100 against 4 hearts makes the gacha press end in the shortage popup instead
        // of a draw.
        game()->setGachaCost(100);
        // Set again in each round, as the first one ends with 7 hearts.
        game()->setHeart(4);
        StageSelectScene* select = openSelect();
        if (viaGacha) {
            select->pushGacha(nullptr, Touch::ENDED);
            m_harness.advanceFrames(30);
            engine::Node* shortage = find(select, "pop_anim");
            ASSERT_TRUE(game()->getIsPopShow());
            ASSERT_NE(shortage, nullptr);
            tapNode(find(shortage, "btn_reward"));
        } else {
            // Both branches end in a real tap on a reward button, one on the main screen and one
            // inside the shortage popup, and from here on the checks are the same.
            tapNode(find(select->getRootNode(), "reward_node")->getChildByName("//btn_reward2"));
        }
        // Fatal, because without a video that was asked for, the codes below would prove nothing.
        // The host is cleared at the end of each round, so the count covers this round alone.
        ASSERT_EQ(m_host.count(host::methods::kShowAdstirVideo), 1u);
        // The reward code comes before the finished code, so the hearts must be given whether or
        // not the video has reported its end.
        for (int code : {kStart, kReward, kFinished})
            m_host.fireAd(code);
        m_harness.advanceFrames(30);
        // 4 hearts and the reward of 3 make 7; paying for both the reward and the finished code
        // would give 10.
        EXPECT_EQ(game()->getHeart(), 7);
        EXPECT_EQ(textOf(select->getRootNode(), "heart_text"), "7");
        // The hearts alone could change silently, so the popup that tells the player is looked for
        // as a child of the layer.
        bool announced = false;
        for (engine::Node* child : select->getChildren())
            announced = announced || dynamic_cast<PopupRewardHeart*>(child);
        EXPECT_TRUE(announced);
        m_host.clear();
    }
}

}  // namespace
