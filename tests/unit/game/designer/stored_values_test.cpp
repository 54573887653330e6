// Reading the file back through a connection of its own: what another connection committed is
// seen, and a file that cannot be read is an error, never an empty answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "data/SqliteConnection.h"
#include "designer/StoredValues.h"
#include "support/Harness.h"

namespace {

// Checks StoredValues against a keyed SQLite file that a second connection, m_game, creates and
// changes. SetUp puts the key into GameSettings, since StoredValues is given just a path, and
// makes an empty user_stage table through m_game. The tests then query the file with number() and
// column(), which return false and fill an error text when a read fails.
constexpr const char* kKey = "Pelto123";

class Stored : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = GameSettings::getInstance().dbPassphrase;
        GameSettings::getInstance().dbPassphrase = kKey;
        ASSERT_EQ(m_game.open(path(), kKey), 0);
        ASSERT_EQ(m_game.exec("CREATE TABLE user_stage (id INTEGER PRIMARY KEY);"), 0);
    }
    void TearDown() override {
        // Connections are closed first; m_dir, declared ahead of m_game, is destroyed after it.
        SqliteConnection::closeAll();
        GameSettings::getInstance().dbPassphrase = m_saved;
    }
    std::string path() const { return m_dir.path() + "pelto.db"; }

    testsupport::TempDir m_dir;
    SqliteConnection m_game;
    std::string m_saved;
};

TEST_F(Stored, SeesWhatTheGamesConnectionCommitsAfterItOpened) {
    StoredValues file(path());
    // Starting at -1 lets the 0 checked below prove that the query wrote its result.
    long long count = -1;
    std::string error;
    ASSERT_TRUE(file.number("SELECT COUNT(*) FROM user_stage", count, error)) << error;
    EXPECT_EQ(count, 0);
    // The reader is already open and has queried once, so an answer kept from that first read
    // would miss rows 3 and 4.
    ASSERT_EQ(m_game.exec("INSERT INTO user_stage VALUES (3), (4);"), 0);
    std::vector<std::string> ids;
    ASSERT_TRUE(file.column("SELECT id FROM user_stage ORDER BY id", ids, error)) << error;
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "4"}));
    ASSERT_TRUE(file.number("SELECT id FROM user_stage WHERE id = 9", count, error, -7)) << error;
    EXPECT_EQ(count, -7) << "no row reads as the fallback";
}

TEST_F(Stored, AFileThatCannotBeReadIsAnErrorNotAnEmptyAnswer) {
    struct Case {
        const char* what;
        std::string passphrase;
        std::string query;
    } cases[] = {
        {"another key", "Wrong123", "SELECT COUNT(*) FROM user_stage"},
        {"no key", "", "SELECT COUNT(*) FROM user_stage"},
        {"a table that is not there", kKey, "SELECT COUNT(*) FROM user_nothing"},
        {"two statements", kKey, "SELECT 1; DELETE FROM user_stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the reader is built, so each case opens with its own key; TearDown puts the
        // saved one back.
        GameSettings::getInstance().dbPassphrase = c.passphrase;
        StoredValues file(path());
        long long value = 42;
        std::string error;
        EXPECT_FALSE(file.number(c.query, value, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
