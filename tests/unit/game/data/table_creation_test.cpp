// Creating and migrating the 28 tables on a real encrypted file.
#include "DataTestSupport.h"
#include "data/tables/JammerDAO.h"
#include "data/tables/TableCatalogue.h"
#include "data/tables/UserDataDAO.h"
#include "data/tables/__FieldName.h"

namespace datatest {
namespace {

// Creates the tables on a test database and compares what is stored with the column lists built
// into the classes. This list is in the order of the sqliteDAO::kTable values, so the tests use a
// position in it both as an index into TableCatalogue::all() and as a kind to cast. The migration
// tests store a user_data table of another width first, then let createTable bring it up to date.
const std::vector<std::string> kTablesInKindOrder = {
    "character", "stage", "stage_event", "area", "area_unlock", "gacha", "ranking", "ranking_present",
    "ranking_loop_reward", "girl", "jammer", "jammer_serif", "serif", "parameter", "word", "local_push",
    "banner_image", "banner", "tiled", "tiled_event", "user_character", "user_girl", "user_stage",
    "user_stage_event", "user_data", "user_ranking", "user_config", "version_master"};

using TableCreation = DataTest;

TEST_F(TableCreation, EmptyDatabaseGetsAll28TablesFromTheBuiltInLists) {
    TableCatalogue::createAllTables();

    // Turned into a set because only the presence of the tables matters here; the order is checked
    // in the loop below.
    std::set<std::string> expected(kTablesInKindOrder.begin(), kTablesInKindOrder.end());
    EXPECT_EQ(tableNames(), expected);
    std::vector<TableBase*> tables = TableCatalogue::all();
    // Asserted before the loop, which uses the same index in both lists.
    ASSERT_EQ(tables.size(), 28u);
    for (size_t kind = 0; kind < tables.size(); ++kind) {
        EXPECT_EQ(tables[kind]->tableName, kTablesInKindOrder[kind]);
        EXPECT_EQ(storedColumns(tables[kind]->tableName), tables[kind]->columnNames) << tables[kind]->tableName;
    }
    // A new file must not log that user_data already exists.
    EXPECT_EQ(m_log.countLines("user_dataは既にある"), 0);
}

// The lists are kept word for word, including a DEFAULT on a primary key or on a TEXT column. The
// jammer list has seven columns; isCommon is not among them and comes with an import.
TEST_F(TableCreation, BuiltInListsKeepNamesAndTypesAsGiven) {
    const std::vector<std::string> jammer = {"id", "key", "csbName", "imageName", "plistName", "width", "height"};
    EXPECT_EQ(JammerDAO::getInstance()->columnNames, jammer);
    UserDataDAO* user = UserDataDAO::getInstance();
    ASSERT_EQ(user->columnNames.size(), 12u);
    EXPECT_EQ(user->columnNames.back(), "versionNumber");
    EXPECT_EQ(user->columnTypes.front(), "INTEGER PRIMARY KEY NOT NULL");
    EXPECT_EQ(user->columnTypes.back(), "INTEGER NOT NULL DEFAULT 0");
    std::vector<TableBase*> tables = TableCatalogue::all();
    // The enum value serves as the index, so all() must return the tables in the order of the
    // kinds.
    EXPECT_EQ(tables[sqliteDAO::kRanking]->columnTypes.front(), "INTEGER PRIMARY KEY NOT NULL DEFAULT 0");
    EXPECT_EQ(tables[sqliteDAO::kParameter]->columnTypes.back(), "REAL NOT NULL DEFAULT 0");
    EXPECT_EQ(tables[sqliteDAO::kArea]->columnTypes[1], "TEXT NOT NULL DEFAULT 0");
}

// The built-in columns come along: until an import brings the document's, a lookup by id needs
// the table's key column.
TEST_F(TableCreation, KindRegistryGetsPathNameAndTheBuiltInColumns) {
    TableCatalogue::registerKinds();
    std::vector<TableBase*> tables = TableCatalogue::all();
    ASSERT_EQ(tables.size(), kTablesInKindOrder.size());
    for (size_t kind = 0; kind < kTablesInKindOrder.size(); ++kind) {
        SCOPED_TRACE(kTablesInKindOrder[kind]);
        sqliteDAO* instance = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind));
        // Asking twice for one kind must give the same object, since what registerKinds sets on it
        // has to be there for later callers.
        EXPECT_EQ(instance, sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind)));
        EXPECT_EQ(instance->tableName, kTablesInKindOrder[kind]);
        EXPECT_EQ(instance->getDBPath(), dbFile());
        ASSERT_FALSE(instance->columnNames.empty());
        EXPECT_EQ(instance->columnNames.front(), "id");
        EXPECT_EQ(instance->columnNames, tables[kind]->columnNames);
        EXPECT_EQ(instance->columnTypes, tables[kind]->columnTypes);
    }
}

// The trailing comma yields a fourth, empty piece, so the size is 4. An index past the end, such
// as 9, gives an empty text too, so only size() tells the two apart.
TEST(FieldName, SplitsAtCommasAndTrimsEveryPiece) {
    __FieldName fields(" id,  heart ,\tareaId ,");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.at(0), "id");
    EXPECT_EQ(fields.at(1), "heart");
    EXPECT_EQ(fields.at(2), "areaId");
    EXPECT_EQ(fields.at(3), "");
    EXPECT_EQ(fields.at(9), "");
}

// A user table stored by an older release with `stored` of the class's columns.
struct MigrationCase {
    const char* name;
    int storedExtra;  // columns stored beyond (+) or short of (−) the built-in list
    // True only for equal widths: a shorter table gets columns added, and a wider one does not log
    // the line either.
    bool logsAlreadyThere;
};

class Migration : public DataTest, public ::testing::WithParamInterface<MigrationCase> {};

// Stores user_data with a changed width and one row, then runs the current createTable over it.
// The built-in list has 12 columns, so the cases start from 10, 12 and 13.
TEST_P(Migration, AppendsOnlyMissingTrailingColumnsAndKeepsRows) {
    UserDataDAO* current = UserDataDAO::getInstance();
    std::vector<std::string> names = current->columnNames;
    std::vector<std::string> types = current->columnTypes;
    int extra = GetParam().storedExtra;
    for (int i = 0; i < extra; ++i) {
        names.push_back("later" + std::to_string(i));
        types.push_back("INTEGER NOT NULL DEFAULT 0");
    }
    // Shortens the list only for a negative extra: -2 gives 12 - 2 = 10 names, while +1 adds
    // min(1, 0) = 0 and keeps all 13.
    names.resize(names.size() + std::min(extra, 0));
    types.resize(names.size());
    sqliteDAO old = plainTable("user_data", names, types);
    ASSERT_EQ(old.createTable(), 0);
    // Names three columns only; the others take their defaults. The row goes in before the
    // migration so that its survival can be checked.
    ASSERT_EQ(old.replaceBySentence("id, heart, myCharaId", "1, 50, 3"), 0);
    // Drops the lines logged while the old table was made, so the counts below belong to the
    // migration.
    m_log.clear();

    EXPECT_EQ(current->createTable(), 0);

    EXPECT_EQ(m_log.countLines("user_dataは既にある"), GetParam().logsAlreadyThere ? 1 : 0);
    // A wider table keeps its additional column: max(13, 12) = 13. From 10 columns it grows to
    // max(10, 12) = 12.
    size_t expectedWidth = std::max(names.size(), current->columnNames.size());
    EXPECT_EQ(storedColumns("user_data").size(), expectedWidth);
    sqliteDAO::Row row = current->getDataById(1);
    EXPECT_EQ(row["heart"], "50");
    EXPECT_EQ(row["myCharaId"], "3");
    // When the table was two columns short, this value comes from the DEFAULT of the added column.
    EXPECT_EQ(row["versionNumber"], "0");
    EXPECT_EQ(row["movieRecoverTime"], "0");
    // Runs only for a negative extra. With -2 it visits the indexes 10 and 11, counted from 0, and
    // expects one success line for each.
    for (int i = extra; i < 0; ++i) {
        int index = static_cast<int>(current->columnNames.size()) + i;
        EXPECT_EQ(m_log.countLines("[ALTER TABLE]::" + std::to_string(index) + "番目のカラム追加成功"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(StoredWidths, Migration,
                         ::testing::Values(MigrationCase{"TwoColumnsShort", -2, false},
                                           MigrationCase{"SameColumns", 0, true},
                                           MigrationCase{"OneColumnMore", 1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Starts from the first 10 columns and lets the first migration fail, then shows that the next one
// picks up where it stopped.
TEST_F(TableCreation, MigrationRunsAgainAfterAFailedAlter) {
    UserDataDAO* current = UserDataDAO::getInstance();
    std::vector<std::string> names(current->columnNames.begin(), current->columnNames.begin() + 10);
    std::vector<std::string> types(current->columnTypes.begin(), current->columnTypes.begin() + 10);
    sqliteDAO old = plainTable("user_data", names, types);
    ASSERT_EQ(old.createTable(), 0);
    // Column 10 cannot be added (NOT NULL without a default): 11 is not tried either.
    sqliteDAO broken = plainTable("user_data", current->columnNames, current->columnTypes);
    // SQLite refuses to add a NOT NULL column that has no default value.
    broken.columnTypes[10] = "INTEGER NOT NULL";
    m_log.clear();

    // createTable still returns 0 after the failed ALTER, so the failure shows only in the log and
    // in the stored width.
    EXPECT_EQ(broken.createTable(), 0);
    EXPECT_TRUE(m_log.contains("失敗 alter　:1 ，原因:"));
    // Still 10: had column 11 been added, it would sit in the place of column 10, and appending by
    // position could not put the order right.
    EXPECT_EQ(storedColumns("user_data").size(), 10u);

    // The intact types add both columns now, and the comparison covers their order as well.
    EXPECT_EQ(current->createTable(), 0);
    EXPECT_EQ(storedColumns("user_data"), current->columnNames);
}

}  // namespace
}  // namespace datatest
