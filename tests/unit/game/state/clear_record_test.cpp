// A clear is stored the moment the last girl is hit, through the real game scene: not when the
// clear screen closes, so a kill during the clear screen can neither lose it nor pay it twice.
#include "unit/game/gameplay/stage/StageFixture.h"

#include <thread>

#include "data/DatabaseStatus.h"
#include "data/SaveWorker.h"
#include "data/SqliteConnection.h"
#include "data/tables/TiledDAO.h"
#include "engine/ui/Text.h"
#include "gameplay/GirlObject.h"
#include "screens/ClearScreen.h"
#include "RecordingHost.h"

namespace stagetest {
namespace {

const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);
const std::string kStage = stageMap(kFrame, object(1, "Player", 448, 1300) +
                                                object(2, "Girl", 448, 500, property("id", "int", "1")));

class ClearRecord : public StageTest {
protected:
    void SetUp() override {
        // The table classes keep the data folder of the first test of this program (the state
        // tests key theirs with another passphrase): start whichever file they use afresh.
        engine::FileUtils::getInstance().setWritablePath(dataFolder());
        std::filesystem::remove(TiledDAO::getInstance()->getDBPath());
        StageTest::SetUp();
        DatabaseStatus::reset();
        sqliteDAO::getInstance(sqliteDAO::kStage)->replaceBySentence("id, areaId, heart, cleardHeart", "3, 1, 4, 1");
        GameManager::sharedGameManager()->setHeart(10);
    }
    void TearDown() override {
        DatabaseStatus::reset();
        StageTest::TearDown();
    }
    static std::string stored(sqliteDAO::kTable kind, int id, const char* column) {
        return sqliteDAO::getInstance(kind)->getOneDataById(id, column);
    }
    // What the file holds when the result is told: the winning hit only queued the save, so
    // it is waited for as the run's result line and the clear screen wait for it.
    static std::string storedOnceSaved(sqliteDAO::kTable kind, int id, const char* column) {
        EXPECT_TRUE(GameManager::sharedGameManager()->isSaveInFlight()) << "the winning hit saved on its own frame";
        GameManager::sharedGameManager()->finishPendingSave();
        EXPECT_NE(SaveWorker::instance().lastSaveThread(), std::this_thread::get_id());
        EXPECT_NE(SaveWorker::instance().lastSaveThread(), std::thread::id());
        return stored(kind, id, column);
    }
    void hitEveryGirl(GameScene* game) {
        for (GameObject* o : game->getObjects())
            if (auto* girl = dynamic_cast<GirlObject*>(o)) girl->onHit();
        m_harness.advanceFrames(1);
    }
    // An event stage of two girls without a record (each the featured girl: two points),
    // cleared and its clear screen counted to the end; the total the screen shows.
    std::string clearEventStage() {
        GameManager::sharedGameManager()->setIsEventStage(true);
        GameScene* game = start(stageMap(kFrame, object(1, "Player", 448, 1300) + object(2, "Girl", 448, 500) +
                                                     object(3, "Girl", 448, 300)));
        EXPECT_TRUE(game);
        if (!game) return "";
        hitEveryGirl(game);
        EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
        m_harness.advanceSeconds(6);
        auto* clear = dynamic_cast<ClearScreen*>(game->getClear());
        auto* total = clear ? dynamic_cast<engine::ui::Text*>(clear->getRoot()->getChildByName("//Clear_total_No_00")) : nullptr;
        EXPECT_TRUE(total);
        return total ? total->getString() : "";
    }
};

// The event points of a clear are part of its save: a stored clear holds them in the file, shows
// them and sends them; a save that fails takes them back everywhere and sends nothing.
TEST_F(ClearRecord, AnEventClearsPointsAreStoredWithTheClear) {
    host::RecordingHost host;
    EXPECT_EQ(clearEventStage(), "002");
    EXPECT_EQ(GameManager::sharedGameManager()->getRankingScore(1), 2);
    EXPECT_EQ(stored(sqliteDAO::kUserRanking, 1, "score"), "2");
    EXPECT_EQ(host.count(host::methods::kSendRanking), GameManager::sharedGameManager()->getRankings().size());
    ASSERT_GT(host.count(host::methods::kSendRanking), 0u);
    EXPECT_EQ(std::get<int64_t>(host.callsTo(host::methods::kSendRanking).front().args.at(1)), 2);
}

TEST_F(ClearRecord, AnEventClearThatCannotBeStoredTakesItsPointsBack) {
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(TiledDAO::getInstance()->getDBPath(), GameSettings::getInstance().dbPassphrase), 0);
        ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON user_ranking "
                          "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"), 0);
    }
    host::RecordingHost host;
    EXPECT_EQ(clearEventStage(), "000");
    EXPECT_EQ(GameManager::sharedGameManager()->getRankingScore(1), 0);
    EXPECT_EQ(GameManager::sharedGameManager()->getUserRanking(1).progress, 0);
    EXPECT_EQ(stored(sqliteDAO::kUserRanking, 1, "score"), "");
    EXPECT_EQ(host.count(host::methods::kSendRanking), 0u) << "the service never holds points the file does not";
}

TEST_F(ClearRecord, TheClearAndItsHeartsAreStoredBeforeTheResultIsTold) {
    std::string heartAtResult, stageAtResult;
    GameScene::setOnResult([&](GameScene::Result result) {
        if (result != GameScene::Result::kCleared) return;
        heartAtResult = storedOnceSaved(sqliteDAO::kUserData, 1, "heart");
        stageAtResult = stored(sqliteDAO::kUserStage, 3, "id");
    });
    GameScene* game = start(kStage);
    ASSERT_TRUE(game);
    hitEveryGirl(game);
    ASSERT_EQ(game->getResult(), GameScene::Result::kCleared);
    EXPECT_EQ(stageAtResult, "3");
    EXPECT_EQ(heartAtResult, "14");
    // The clear screen's count shows the reward; it pays nothing more.
    m_harness.advanceSeconds(6);
    EXPECT_EQ(GameManager::sharedGameManager()->getHeart(), 14);
    EXPECT_EQ(stored(sqliteDAO::kUserData, 1, "heart"), "14");
}

// The clear that opens the second area (the first area's sixth of its six clears needed) pays
// the area's reward in the same save: it is in the file when the result is told, long before
// the popup that announces it, and closing the popup adds nothing.
TEST_F(ClearRecord, TheAreaRewardIsStoredWithTheClearThatOpensTheArea) {
    GameManager* manager = GameManager::sharedGameManager();
    for (int s : {1, 2, 4, 5, 6}) {
        sqliteDAO::getInstance(sqliteDAO::kUserStage)->replaceBySentence("id", std::to_string(s));
        manager->userStages[s] = UserStage{s, true};
    }
    // No reminder question before the count: the popup follows the count directly.
    manager->editMaster().parameters.erase("pushStartStage");
    manager->editMaster().parameters.erase("pushEndStage");
    const int reward = manager->getAreaUnlock(2).reward;
    ASSERT_GT(reward, 0);
    std::string heartAtResult;
    GameScene::setOnResult([&](GameScene::Result) { heartAtResult = storedOnceSaved(sqliteDAO::kUserData, 1, "heart"); });
    GameScene* game = start(kStage);
    ASSERT_TRUE(game);
    hitEveryGirl(game);
    EXPECT_EQ(heartAtResult, std::to_string(10 + 4 + reward));
    // The popup comes after the count; closing it shows the total and pays nothing more.
    m_harness.advanceSeconds(6);
    auto* clear = dynamic_cast<ClearScreen*>(game->getClear());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(manager->getScreenName(), "Clear");
    ASSERT_TRUE(manager->getLastClear().areaOpened);
    ASSERT_TRUE(clear->getUnlockPopup() && clear->getUnlockPopup()->isVisible());
    clear->pushClose(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    clear->pushClose(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(manager->getHeart(), 10 + 4 + reward);
    EXPECT_EQ(stored(sqliteDAO::kUserData, 1, "heart"), std::to_string(10 + 4 + reward));
}

// A clear that cannot be stored is said, and nothing of it reaches the file afterwards either.
TEST_F(ClearRecord, AClearThatCannotBeStoredIsToldAndNothingIsWritten) {
    sqliteDAO::getInstance(sqliteDAO::kUserStage)->replaceBySentence("id", "1");
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(TiledDAO::getInstance()->getDBPath(), GameSettings::getInstance().dbPassphrase), 0);
        ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON user_stage WHEN NEW.id = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"), 0);
    }
    std::vector<std::string> told;
    DatabaseStatus::setListener([&](const std::string& reason) { told.push_back(reason); });
    GameScene* game = start(kStage);
    ASSERT_TRUE(game);
    hitEveryGirl(game);
    // The save fails on the save thread; its completion, back on the main thread, takes the
    // clear's hearts and stage back before the clear screen shows anything as paid.
    GameManager::sharedGameManager()->finishPendingSave();
    EXPECT_NE(SaveWorker::instance().lastSaveThread(), std::this_thread::get_id());
    EXPECT_EQ(GameManager::sharedGameManager()->getHeart(), 10);
    EXPECT_EQ(GameManager::sharedGameManager()->getUserStage(3).id, 0);
    EXPECT_FALSE(GameManager::sharedGameManager()->getLastClear().stored);
    m_harness.advanceSeconds(6);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("disk trouble"), std::string::npos) << told[0];
    EXPECT_EQ(stored(sqliteDAO::kUserData, 1, "heart"), "");
    EXPECT_EQ(stored(sqliteDAO::kUserStage, 3, "id"), "");
}

}  // namespace
}  // namespace stagetest
