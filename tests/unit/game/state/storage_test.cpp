// What reaches the file: a save commits whole or not at all, a table read fails whole instead of
// coming back cut short, and a database that cannot be used is told once and never written over.
#include "StateFixture.h"

#include <functional>

#include "RecordingHost.h"
#include "data/DatabaseStatus.h"
#include "data/SqliteConnection.h"

namespace statetest {
namespace {

using Rows = sqliteDAO::Rows;

std::string dbPath() { return datatest::dataFolder() + "pelto.db"; }

/// Runs one statement of the test's own on the database (a trigger, a drop).
void exec(const std::string& sql) {
    SqliteConnection db;
    ASSERT_EQ(db.open(dbPath(), GameSettings::getInstance().dbPassphrase), 0);
    ASSERT_EQ(db.exec(sql.c_str()), 0) << sql << ": " << db.errorText();
}

/// Overwrites `bytes` at `offset` of the file, as a failing disk or a stray write would.
void damage(std::streamoff offset, const std::string& bytes) {
    SqliteConnection::closeAll();  // no kept handle may serve the old pages from memory
    std::fstream file(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class Saves : public StateTest {};

// A kill or a failure between the tables of one save must never keep the hearts of a clear
// without the clear itself: here the clear's table refuses the write.
TEST_F(Saves, EveryTableOfASaveCommitsTogetherOrNoneDoes) {
    game()->initialize();
    game()->setHeart(7);
    game()->userStages[4] = UserStage{4, false};
    exec("CREATE TRIGGER refuse BEFORE INSERT ON user_stage BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    int told = 0;
    DatabaseStatus::setListener([&](const std::string&) { ++told; });
    EXPECT_FALSE(game()->saveData());
    EXPECT_TRUE(table(sqliteDAO::kUserData)->getAllData().empty());
    EXPECT_TRUE(table(sqliteDAO::kUserCharacter)->getAllData().empty());
    EXPECT_FALSE(game()->userStages[4].saved);
    EXPECT_FALSE(game()->userCharacters[1].saved);
    // Said once; from then on nothing is written, even what would now go through.
    exec("DROP TRIGGER refuse;");
    EXPECT_FALSE(game()->saveData());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(table(sqliteDAO::kUserData)->getAllData().empty());

    DatabaseStatus::reset();
    EXPECT_TRUE(game()->saveData());
    EXPECT_EQ(table(sqliteDAO::kUserData)->getOneDataById(1, "heart"), "7");
    EXPECT_EQ(table(sqliteDAO::kUserStage)->getOneDataById(4, "id"), "4");
    EXPECT_TRUE(game()->userStages[4].saved);
}

TEST_F(Saves, AClearIsPaidAndStoredAtOnce) {
    for (int stage : {4, 5, 6})
        table(sqliteDAO::kStage)->replaceBySentence("id, areaId, heart, cleardHeart", std::to_string(stage) + ", 1, 3, 1");
    struct Case {
        int stage, heartsBefore, paid, heartsAfter;
    } cases[] = {{4, 10, 3, 13}, {4, 13, 1, 14}, {5, 998, 3, 999}, {6, 1200, 3, 1200}};
    game()->initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        game()->setStageNumber(c.stage);
        game()->setHeart(c.heartsBefore);
        EXPECT_EQ(game()->getCurrentStageHeart(), c.paid);
        EXPECT_TRUE(game()->recordClear(game()->getCurrentStageHeart()));
        EXPECT_EQ(game()->getHeart(), c.heartsAfter);
        EXPECT_EQ(table(sqliteDAO::kUserData)->getOneDataById(1, "heart"), std::to_string(c.heartsAfter));
        EXPECT_EQ(table(sqliteDAO::kUserStage)->getOneDataById(c.stage, "id"), std::to_string(c.stage));
    }
}

TEST_F(Saves, ADesignerTrialStoresNothing) {
    game()->initialize();
    game()->setIsTrialRun(true);
    game()->setStageNumber(2);
    game()->recordClear(5);
    EXPECT_TRUE(table(sqliteDAO::kUserStage)->getAllData().empty());
    EXPECT_TRUE(table(sqliteDAO::kUserData)->getAllData().empty());
}

class Reads : public Saves {};

// A read that fails half way must not pass a part of the table off as all of it.
TEST_F(Reads, AStepErrorGivesNoRowsAndSaysSo) {
    fillUserStagesAndDamageALatePage(dbPath());
    m_log.clear();
    Rows rows = table(sqliteDAO::kUserStage)->getAllData();
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows came back as if they were the whole table";
    EXPECT_TRUE(m_log.contains("失敗 : ")) << "the failure is not logged";
    EXPECT_NE(table(sqliteDAO::kUserStage)->readAllData(rows), 0);
    // A whole table still reads whole.
    EXPECT_EQ(table(sqliteDAO::kUserData)->readAllData(rows), 0);
}

// The player's data that cannot be read is not replaced by first-launch defaults.
TEST_F(Reads, AnUnreadablePlayerTableStopsEverySave) {
    table(sqliteDAO::kUserData)->replaceBySentence("id, heart", "1, 42");
    fillUserStagesAndDamageALatePage(dbPath());
    std::string before = readFile(dbPath());
    game()->initialize();
    EXPECT_FALSE(DatabaseStatus::isUsable());
    EXPECT_FALSE(game()->saveData());
    SqliteConnection::closeAll();
    EXPECT_EQ(readFile(dbPath()), before);
}

class UnusableDatabase : public Saves {
protected:
    host::RecordingHost m_host;
};

TEST_F(UnusableDatabase, IsToldOnceAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"another passphrase", [] { GameSettings::getInstance().set("db_passphrase", "Wrong123"); }},
        {"a damaged header", [] { damage(0, std::string(32, '\x11')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseStatus::reset();
        m_host.clear();
        GameSettings::getInstance().set("db_passphrase", datatest::kPassphrase);
        std::filesystem::remove(dbPath());
        AppDelegate::initSqlite();
        table(sqliteDAO::kUserData)->replaceBySentence("id, heart", "1, 42");
        c.spoil();
        SqliteConnection::closeAll();
        std::string before = readFile(dbPath());
        m_log.clear();
        {
            AppDelegate app;
            app.applicationDidFinishLaunching();
            m_harness.advanceFrames(30);
            game()->setHeart(500);
            game()->recordClear(5);
            app.applicationDidEnterBackground();
        }
        SqliteConnection::closeAll();
        EXPECT_EQ(readFile(dbPath()), before) << "the file was written";
        EXPECT_EQ(m_host.count(host::methods::kShowMsg), 1u);
        EXPECT_LE(m_log.count("データベースを開けません"), 1u) << "the failure floods the log";
        EXPECT_EQ(m_log.count("DBopen失敗") + m_log.count("OPEN WRONG") + m_log.count("データベース作成失敗"), 0u);
        EXPECT_FALSE(game()->saveData());
        game()->resetForTests();
    }
    GameSettings::getInstance().set("db_passphrase", datatest::kPassphrase);
}

// Past the launch a save that fails is told by the save's own words, once: not also by the
// launch's message that the game cannot start.
TEST_F(UnusableDatabase, ASaveThatFailsInPlayIsToldOnceInItsOwnWords) {
    DatabaseStatus::reset();
    {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        m_harness.advanceFrames(30);
        {
            SqliteConnection db;
            ASSERT_EQ(db.open(dbPath(), datatest::kPassphrase), 0);
            ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON user_data BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"), 0);
        }
        game()->setHeart(77);
        EXPECT_FALSE(game()->saveDataOrTell("a save in play"));
        EXPECT_FALSE(DatabaseStatus::isUsable());
        auto boxes = m_host.callsTo(host::methods::kShowMsg);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(std::get<std::string>(boxes[0].args[0]), "データを保存できませんでした。");
    }
    DatabaseStatus::reset();
}

TEST_F(UnusableDatabase, AUsableOneIsLeftAsItWasByTheCheck) {
    table(sqliteDAO::kUserData)->replaceBySentence("id, heart", "1, 42");
    SqliteConnection::closeAll();
    std::string before = readFile(dbPath());
    EXPECT_TRUE(AppDelegate::openDatabase());
    SqliteConnection::closeAll();
    EXPECT_EQ(readFile(dbPath()), before);
    EXPECT_EQ(m_host.count(host::methods::kShowMsg), 0u);
}

}  // namespace
}  // namespace statetest
