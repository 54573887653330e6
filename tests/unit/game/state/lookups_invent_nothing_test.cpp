// Reading a record that is not there gives a default copy and leaves the collections as they were:
// a lookup never makes a ranking, a clear, a character or a girl appear.
#include "StateFixture.h"

#include <functional>

#include "native/LobiNativeBridge.h"
#include "state/RankingManager.h"
#include "RecordingHost.h"

namespace statetest {
namespace {

class LookupsInventNothing : public StateTest {
protected:
    /// The sizes of every collection a lookup could grow.
    std::vector<size_t> sizes() {
        GameManager* g = game();
        return {g->userCharacters.size(), g->userStages.size(), g->userRankings.size(), g->getCharacters().size(),
                g->getAreas().size(),          g->getAreaUnlocks().size(), g->getGirls().size(),       g->getRankings().size(),
                g->getParameters().size(),     g->getWords().size()};
    }
};

TEST_F(LookupsInventNothing, NoLookupAddsARecord) {
    struct Case {
        const char* name;
        bool event;
        std::function<void(GameManager*)> lookup;
    } cases[] = {
        {"isEnableEvent", false, [](GameManager* g) { g->isEnableEvent(); }},
        {"getCurrentStageHeart", false, [](GameManager* g) { g->getCurrentStageHeart(); }},
        {"isUnlockArea", false, [](GameManager* g) { g->setRequireClearCount(1); g->isUnlockArea(); }},
        {"getNewestUnlockStage", false, [](GameManager* g) { g->getNewestUnlockStage(); }},
        {"getCurrentBgPath", false, [](GameManager* g) { g->getCurrentBgPath(); }},
        {"initWallColor", false, [](GameManager* g) { g->initWallColor(); }},
        {"getCurrentStageTmx on an event", true, [](GameManager* g) { g->getCurrentStageTmx(); }},
        {"getCharaCsbPath", false, [](GameManager* g) { g->getCharaCsbPath(7); }},
        {"getRequiredCharaCount", false, [](GameManager* g) { g->getRequiredCharaCount(9); }},
        {"getPresentStringByRank", false, [](GameManager* g) { g->getPresentStringByRank(1); }},
        {"getCurrentRankingLoopReward", false, [](GameManager* g) { g->getCurrentRankingLoopReward(); }},
        {"getRankingScore", false, [](GameManager* g) { g->getRankingScore(1); }},
        {"getShareText on an event", true, [](GameManager* g) { g->getShareText(true); }},
        {"getShareText", false, [](GameManager* g) { g->getShareText(false); }},
        {"isEnableShowAdAndCountdown", false, [](GameManager* g) { g->setMenuAdCount(1); g->isEnableShowAdAndCountdown(kAdMenu); }},
        {"getRank", false, [](GameManager*) { RankingManager::getInstance()->getRank(1, nullptr); }},
    };
    host::RecordingHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game()->resetForTests();
        game()->resetTutorialProgress(kTutorialDone);
        for (int s : {1, 2, 3, 4, 5}) game()->userStages[s] = UserStage{s, true};
        game()->editMaster().areaUnlocks[1] = AreaUnlock{1, 6, 1};
        game()->editMaster().rankingPresents[1] = RankingPresent{1, 1, 1, 1, false, 1, 4};
        game()->setStageNumber(6);
        game()->setIsEventStage(c.event);
        std::vector<size_t> before = sizes();
        c.lookup(game());
        EXPECT_EQ(sizes(), before);
        EXPECT_EQ(game()->getNewestCleardStage(), 5);
    }
}

// With no ranking rows the event is off, and asking about it does not make ranking 1 the
// active one, so no score goes out under an empty service id.
TEST_F(LookupsInventNothing, AskingAboutTheEventLeavesNoRankingToSendTo) {
    host::RecordingHost host;
    NativeExt::LobiNativeBridge::reset();
    EXPECT_FALSE(game()->isEnableEvent());
    EXPECT_EQ(RankingManager::getInstance()->getActiveRankingId(), -1);
    RankingManager::getInstance()->sendRanking();
    RankingManager::getInstance()->addRankingScore(2);
    EXPECT_EQ(host.count(host::methods::kSendRanking), 0u);
}

// A score read before the record exists must not leave a record holding an unmasked 0: the
// points added later are the score, and the save stores them.
TEST_F(LookupsInventNothing, PointsAfterAReadOfAnAbsentRecordAreTheScoreAndAreSaved) {
    host::RecordingHost host;
    NativeExt::LobiNativeBridge::reset();
    game()->editMaster().rankings[1].id = 1;
    game()->editMaster().rankings[1].lobiId = "lobi_a";
    game()->initialize();
    EXPECT_EQ(game()->getRankingScore(1), 0);
    game()->getCurrentRankingLoopReward();
    RankingManager::getInstance()->addRankingScore(3);
    EXPECT_EQ(game()->getRankingScore(1), 3);
    game()->saveData();
    EXPECT_EQ(table(sqliteDAO::kUserRanking)->getOneDataById(1, "score"), "3");
}

TEST_F(LookupsInventNothing, CopiesReadTheDefaultsOfAnAbsentRecord) {
    EXPECT_EQ(game()->getGirl(4).csbId, 1);
    EXPECT_EQ(game()->getGirl(4).girlName, "女子高生");
    EXPECT_EQ(game()->getArea(2).bgKey, "school");
    EXPECT_EQ(game()->getUserStage(3).id, 0);
    EXPECT_EQ(game()->getUserCharacter(3).count, 0);
    EXPECT_EQ(game()->getParameter("nothing"), 0.0f);
    EXPECT_EQ(game()->getWord("nothing"), "");
    game()->editMaster().girls[4] = Girl{4, 2, 3, "海辺の女の子"};
    EXPECT_EQ(game()->getGirl(4).csbId, 3);
    EXPECT_EQ(sizes(), (std::vector<size_t>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace statetest
