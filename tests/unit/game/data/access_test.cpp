// Reads and writes of one table, the file's encryption and how a wrong key fails.
#include <cstdio>
#include <fstream>

#include "DataTestSupport.h"
#include "data/tables/TableCatalogue.h"
#include "data/tables/UserConfigDAO.h"
#include "data/tables/UserDataDAO.h"
#include "data/tables/UserStageDAO.h"
#include "data/tables/WordDAO.h"

namespace datatest {
namespace {

// Exercises the table classes on a real encrypted database file, judging them by return codes, by
// the rows read back and by the captured log lines. DataTest removes the old file, sets the known
// passphrase and starts the log before each test. This fixture then creates all tables, while the
// Encryption tests use DataTest directly and decide themselves when, and with which key, the file
// is made. The table objects are singletons shared by the tests, so a clean start comes from the
// removed file and not from new objects.
class Access : public DataTest {
protected:
    void SetUp() override {
        // Has to run first: it sets the folder and the passphrase and removes the old file, all of
        // which creating the tables depends on.
        DataTest::SetUp();
        TableCatalogue::createAllTables();
        m_stages = UserStageDAO::getInstance();
        m_config = UserConfigDAO::getInstance();
    }
    UserStageDAO* m_stages = nullptr;
    UserConfigDAO* m_config = nullptr;
};

TEST_F(Access, ReadsByIdAndMissingIdsReadEmpty) {
    ASSERT_EQ(m_config->replaceBySentence("id, isBGMOn, isSEOn, isNotiOn", "1, 1, 0, 1"), 0);
    EXPECT_EQ(m_log.countLines("SQL : REPLACE INTO \"user_config\" (id, isBGMOn, isSEOn, isNotiOn) VALUES (1, 1, 0, 1);"), 1);
    EXPECT_EQ(m_log.countLines("OK! 0, not an error"), 1);

    sqliteDAO::Row row = m_config->getDataById(1);
    // A stored 0 reads as the text "0", which keeps it apart from the empty text for a missing
    // value.
    EXPECT_EQ(row, (sqliteDAO::Row{{"id", "1"}, {"isBGMOn", "1"}, {"isSEOn", "0"}, {"isNotiOn", "1"}}));
    EXPECT_TRUE(m_config->getDataById(2).empty());
    // A missing row and an unknown column both read as empty text, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(m_config->getOneDataById(2, "isSEOn"), "");
    EXPECT_EQ(m_config->getOneDataById(1, "noSuchColumn"), "");
}

TEST_F(Access, CountsLimitsUpdatesAndDeletes) {
    EXPECT_EQ(m_stages->countAlldata(), 0);
    for (int id : {3, 1, 2}) m_stages->replaceBySentence("id", std::to_string(id));
    EXPECT_EQ(m_stages->countAlldata(), 3);
    // A limit of 0 or below means no limit: three rows match and three come back, while a limit of
    // 2 cuts them to two.
    EXPECT_EQ(m_stages->getDataBySentence("id > 0", 0).size(), 3u);
    EXPECT_EQ(m_stages->getDataBySentence("id > 0", -1).size(), 3u);
    EXPECT_EQ(m_stages->getDataBySentence("id > 0", 2).size(), 2u);
    EXPECT_EQ(m_stages->deleteBySentence("id = 3"), 0);
    EXPECT_EQ(m_stages->getAllData().size(), 2u);

    UserDataDAO* user = UserDataDAO::getInstance();
    user->insertDataBySentence("id, heart", "1, 5");
    user->insertDataBySentence("id, heart", "2, 6");
    // Without a condition the logged UPDATE has no WHERE and reaches every row, so row 2 goes from
    // 6 to 9.
    EXPECT_EQ(user->updateBySentence("heart = 9", ""), 0);
    EXPECT_EQ(m_log.countLines("SQL : UPDATE \"user_data\"  SET heart = 9"), 1);
    EXPECT_EQ(user->getOneDataById(2, "heart"), "9");
    EXPECT_EQ(user->updateBySentence("heart = 1", "id = 1"), 0);
    EXPECT_EQ(user->getOneDataById(1, "heart"), "1");
    EXPECT_EQ(user->getOneDataById(2, "heart"), "9");
}

TEST_F(Access, FailedWriteLogsTheCodeAndTheReason) {
    ASSERT_EQ(m_stages->insertDataBySentence("id", "1"), 0);
    // The id is the primary key, so the repeat is refused. SQLITE_CONSTRAINT is 19, the number
    // expected in the log line.
    EXPECT_EQ(m_stages->insertDataBySentence("id", "1"), SQLITE_CONSTRAINT);
    EXPECT_TRUE(m_log.contains("失敗 : 19 , 原因：UNIQUE constraint failed"));
}

TEST_F(Access, WritesRunOneStatementOnly) {
    // Put between the parentheses of VALUES, this text makes three complete statements. The count
    // of 0 shows that not even the first one, the REPLACE of id 1, took effect.
    EXPECT_NE(m_stages->replaceBySentence("id", "1); DROP TABLE user_config; SELECT (1"), 0);
    EXPECT_TRUE(tableNames().count("user_config"));
    EXPECT_EQ(m_stages->countAlldata(), 0);
}

TEST_F(Access, ConditionValuesStayValues) {
    WordDAO* word = WordDAO::getInstance();
    // Writes take SQL text, so the caller doubles the quote here. Conditions take the bare value,
    // as in O'Brien below, and the quoting is done for them.
    word->replaceBySentence("id, key, value", "1, 'hashTag', 'O''Brien'");
    word->replaceBySentence("id, key, value", "2, 'tutorial1', 'x'");

    EXPECT_EQ(word->getDataByCondition({{"value", "O'Brien"}}).size(), 1u);
    // The quotes inside the value do not end the literal; the whole text is compared with key and
    // matches no row.
    EXPECT_TRUE(word->getDataByCondition({{"key", "x' OR '1'='1"}}).empty());
    sqliteDAO::Rows both = word->getDataByCondition({{"key", "tutorial1"}, {"id", "2"}});
    ASSERT_EQ(both.size(), 1u);
    // The conditions are joined in column order, not in the order given: key was passed first, yet
    // id leads.
    EXPECT_EQ(m_log.countLines("sql :  id = '2'  and  key = 'tutorial1' "), 1);
}

TEST_F(Access, PlistImportQuotesEveryValue) {
    WordDAO* word = WordDAO::getInstance();
    word->insertFromPlist(std::string(PELTO_FIXTURES) + "/data/word_rows.plist");

    EXPECT_EQ(word->getOneDataById(1, "value"), "#pelto");
    // Row 3 is stored although the entry before it fails, so one bad entry does not stop the
    // import.
    EXPECT_EQ(word->getOneDataById(3, "value"), "I'm done'); DROP TABLE user_data; --");
    EXPECT_TRUE(tableNames().count("user_data"));
    // The absent second entry makes an INSERT without values, which fails and is logged.
    EXPECT_EQ(word->countAlldata(), 2);
    // Code 1 is SQLite's general error, which it also gives for SQL that does not parse.
    EXPECT_TRUE(m_log.contains("失敗 : 1 , 原因："));
}

TEST_F(Access, DumpsListEveryColumn) {
    sqliteDAO::dumpTable({{{"id", "1"}, {"heart", "5"}}}, "user");
    // The line breaks belong to the logged text: one leads the opening line and one ends the
    // closing line.
    EXPECT_EQ(m_log.countLines("\n[DUMP]-------------> user"), 1);
    EXPECT_EQ(m_log.countLines("    key[heart] value[5]"), 1);
    EXPECT_EQ(m_log.countLines("[DUMP]<------------- user\n"), 1);
}

using Encryption = DataTest;

// Returns fewer than n bytes for a shorter file and none when it cannot be opened, so callers that
// need all of them must check the size.
std::string firstBytes(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

TEST_F(Encryption, FileIsNotPlainSqliteAndNeverLogsTheKey) {
    TableCatalogue::createAllTables();
    UserDataDAO::getInstance()->replaceBySentence("id, heart", "1, 50");
    std::string header = firstBytes(dbFile(), 16);
    // A short or empty read would also differ from the plain header and let the next check pass
    // for nothing.
    ASSERT_EQ(header.size(), 16u);
    // The explicit length keeps the closing zero byte; without it the string would have 15
    // characters and could never equal the 16 read.
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));
    for (const auto& line : m_log.lines()) EXPECT_EQ(line.find(kPassphrase), std::string::npos) << line;
}

TEST_F(Encryption, WrongPassphraseFailsCleanlyAndLeavesTheFile) {
    UserDataDAO* user = UserDataDAO::getInstance();
    TableCatalogue::createAllTables();
    user->replaceBySentence("id, heart", "1, 50");
    std::string before = firstBytes(dbFile(), 4096);
    // The key is looked up again at each open, so changing the setting affects the table object
    // already in use.
    GameSettings::getInstance().set("db_passphrase", "Wrong-8!");
    // Leaves only the messages of the four failing calls below to be counted.
    m_log.clear();

    EXPECT_TRUE(user->getAllData().empty());
    // -1 marks a failed count; an empty table gives 0.
    EXPECT_EQ(user->countAlldata(), -1);
    EXPECT_NE(user->replaceBySentence("id, heart", "1, 0"), 0);
    EXPECT_NE(user->createTable(), 0);
    EXPECT_EQ(m_log.countLines("DBopen失敗"), 2);
    EXPECT_EQ(m_log.countLines("OPEN WRONG"), 1);
    EXPECT_EQ(m_log.countLines("データベース作成失敗"), 1);
    // 26 is SQLITE_NOTADB, SQLite's answer when the first page does not decrypt into a database
    // header.
    EXPECT_TRUE(m_log.contains("データベースを開けません : 26 , 原因："));
    EXPECT_EQ(firstBytes(dbFile(), 4096), before);

    GameSettings::getInstance().set("db_passphrase", kPassphrase);
    // Reading 50 again shows that neither the refused write of 0 nor createTable changed the row.
    EXPECT_EQ(user->getOneDataById(1, "heart"), "50");
}

TEST_F(Encryption, NoPassphraseMeansNoDatabase) {
    GameSettings::getInstance().dbPassphrase.clear();
    EXPECT_NE(UserDataDAO::getInstance()->createTable(), 0);
    // The missing key has to be noticed before the open, which could otherwise leave a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dbFile()));
    EXPECT_EQ(m_log.countLines("データベースの鍵が設定されていません"), 1);
}

// Output of a command-line tool fed `script` on its standard input.
std::string runTool(const std::string& tool, const std::string& file, const std::string& script) {
    std::string scriptPath = dataFolder() + "script.sql";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the shell reads it.
    std::ofstream(scriptPath) << script;
    // Error output is merged in because the sqlite3 check below looks for its message there.
    std::string command = tool + " '" + file + "' < '" + scriptPath + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

bool hasTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

TEST_F(Encryption, SqlcipherToolOpensTheFileWithThePassphraseOnly) {
    if (!hasTool("sqlcipher")) GTEST_SKIP() << "sqlcipher command-line tool not installed";
    TableCatalogue::createAllTables();
    UserDataDAO::getInstance()->replaceBySentence("id, heart", "1, 50");

    std::string query = "SELECT heart FROM user_data WHERE id = 1;\n";
    // The key must be set before the query, as SQLCipher needs it for the first read of the file.
    EXPECT_EQ(runTool("sqlcipher", dbFile(), std::string("PRAGMA key = '") + kPassphrase + "';\n" + query), "50\n");
    EXPECT_NE(runTool("sqlcipher", dbFile(), "PRAGMA key = 'Wrong-8!';\n" + query), "50\n");
    if (hasTool("sqlite3")) {
        EXPECT_NE(runTool("sqlite3", dbFile(), query).find("not a database"), std::string::npos);
    }
}

}  // namespace
}  // namespace datatest
