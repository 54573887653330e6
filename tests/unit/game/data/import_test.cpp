// Replacing a master table from downloaded data: binding, the transaction, and refusing
// structures that would carry SQL of their own.
#include "DataTestSupport.h"
#include "data/DataCenter.h"
#include "data/ParseCenter.h"
#include "data/tables/TableCatalogue.h"
#include "data/tables/UserDataDAO.h"

namespace datatest {
namespace {

using Parsed = DataCenter<sqliteDAO*>::Parsed;

// A master document's stage table as the import receives it.
Parsed stageDocument(std::vector<std::vector<std::string>> rows) {
    Parsed parsed;
    // The key is the table's name followed by Structure. Its first row holds the column names and
    // its second the types, matched by position, so both rows must have the same length. The
    // records follow under the name plus Detail, as texts in the same column order.
    parsed["stageStructure"] = {{"id", "heart", "cleardHeart", "areaId", "memo"},
                                {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL", "INTEGER NOT NULL",
                                 "INTEGER NOT NULL", "TEXT NOT NULL"}};
    parsed["stageDetail"] = std::move(rows);
    return parsed;
}

// Gives each import test the full set of built-in tables. The base set-up comes first, then the
// tables are created and the kinds registered, and only then is the stage instance fetched. That
// instance is borrowed, not owned.
class Import : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
        m_stage = sqliteDAO::getInstance(sqliteDAO::kStage);
    }
    sqliteDAO* m_stage = nullptr;
};

TEST_F(Import, DataRegisterReplacesColumnsAndRows) {
    // Whole numbers arrive with six decimals here, yet an INTEGER column must give back 4 for
    // 4.000000.
    Parsed doc = stageDocument({{"1.000000", "3.000000", "1.000000", "1.000000", "first"},
                                {"2.000000", "4.000000", "2.000000", "1.000000", "second"}});
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", doc), 0);

    EXPECT_EQ(storedColumns("stage"), doc["stageStructure"][0]);
    sqliteDAO::Rows rows = m_stage->getAllData();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["heart"], "4");
    EXPECT_EQ(rows[1]["memo"], "second");
    // One DROP shows that the table was replaced as a whole and not altered column by column.
    EXPECT_EQ(m_log.countLines("SQL : DROP TABLE \"stage\" "), 1);
}

TEST_F(Import, FailedBulkInsertKeepsThePreviousTableAndRows) {
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", stageDocument({{"1", "3", "1", "1", "old"}})), 0);
    // The second record lacks its last value: NULL into a NOT NULL column.
    Parsed broken = stageDocument({{"5", "1", "1", "2", "new"}, {"6", "1", "1", "2"}});
    // The broken document is given a sixth column, so the five columns found afterwards can only
    // be those of the old table. Its first record is complete with six values; the second has
    // four, so the failure comes after the new table has already taken a row.
    broken["stageStructure"][0].push_back("extra");
    broken["stageStructure"][1].push_back("TEXT NOT NULL");
    broken["stageDetail"][0].push_back("x");
    // Earlier lines are dropped so that the failure found below must come from the broken import.
    m_log.clear();

    EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", broken), 1);

    // 19 is SQLite's result code for a violated constraint, here NOT NULL.
    EXPECT_TRUE(m_log.contains("SQL実行失敗 : 19 , 原因："));
    EXPECT_EQ(storedColumns("stage").size(), 5u);
    sqliteDAO::Rows rows = m_stage->getAllData();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["memo"], "old");
}

TEST_F(Import, BulkInsertRollsBackEarlierRowsOfTheSameCall) {
    sqliteDAO table = plainTable("stage_event", {"id", "areaId"}, {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL"});
    ASSERT_EQ(table.dropTable(), 0);
    ASSERT_EQ(table.createTable(), 0);

    // The first record is valid and the second lacks areaId, so the call fails halfway. A count of
    // 0 shows that the first row was undone too. The next call uses id 1 again, which would
    // collide with a leftover row.
    EXPECT_EQ(table.insertParseData({{"1", "1"}, {"2"}}), 1);
    EXPECT_EQ(table.countAlldata(), 0);
    EXPECT_EQ(table.insertParseData({{"1", "1"}, {"2", "3"}}), 0);
    EXPECT_EQ(table.countAlldata(), 2);
}

TEST_F(Import, NumbersTravelAsTextsAndLandInTheirColumnTypes) {
    Parsed doc;
    doc["parameterStructure"] = {{"id", "key", "value", "count", "label", "loose"},
                                 {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "REAL NOT NULL", "INTEGER NOT NULL",
                                  "TEXT NOT NULL", "INTEGER"}};
    // The same text 7.000000 goes into two columns: count is INTEGER and reads back as 7, label is
    // TEXT and keeps the decimals. The type text of a column decides how its value is bound.
    doc["parameterDetail"] = {{"3.000000", "defArrow", "0.500000", "7.000000", "7.000000", "9"}};
    sqliteDAO* parameter = sqliteDAO::getInstance(sqliteDAO::kParameter);
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(parameter, "parameter", doc), 0);

    sqliteDAO::Row row = parameter->getDataById(3);
    EXPECT_EQ(row["count"], "7");
    EXPECT_EQ(row["value"], "0.5");
    EXPECT_EQ(row["label"], "7.000000");
    // A type outside the four recognised texts binds nothing.
    EXPECT_EQ(row["loose"], "");
}

TEST_F(Import, StructureWithOnlyItsTwoRowsRecreatesTheTableEmpty) {
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", stageDocument({{"1", "3", "1", "1", "a"}})), 0);
    // Having no records is a valid import and not an error: the row stored just before must be
    // gone.
    EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", stageDocument({})), 0);
    EXPECT_EQ(m_stage->countAlldata(), 0);
    EXPECT_EQ(storedColumns("stage").size(), 5u);
}

// Outside text placed into a structure: a name is always one quoted identifier; a type must be
// a plain column type or the whole structure is refused.
struct HostileStructure {
    const char* name;
    std::string column;
    std::string type;
    // True when the import should succeed. For a hostile name this means that the odd text simply
    // becomes the column's name.
    bool accepted;
};

class HostileImport : public Import, public ::testing::WithParamInterface<HostileStructure> {};

TEST_P(HostileImport, ChangesNoOtherTable) {
    // This row is the witness: it must still read 77 after any statement smuggled into the
    // structure.
    UserDataDAO::getInstance()->replaceBySentence("id, heart", "1, 77");
    ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", stageDocument({{"1", "3", "1", "1", "a"}})), 0);
    std::set<std::string> before = schema();
    // An accepted import may change the stage table, so its entry is left out of both snapshots
    // and all the rest must match.
    std::erase_if(before, [](const std::string& e) { return e.rfind("table stage:", 0) == 0; });
    Parsed doc = stageDocument({{"2", "3", "1", "1", "b"}});
    // Index 4 is the memo column, the last one, so injected text would sit right before the
    // closing bracket of the table definition.
    doc["stageStructure"][0][4] = GetParam().column;
    doc["stageStructure"][1][4] = GetParam().type;

    int rc = DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", doc);

    std::set<std::string> after = schema();
    std::erase_if(after, [](const std::string& e) { return e.rfind("table stage:", 0) == 0; });
    EXPECT_EQ(after, before);
    EXPECT_EQ(UserDataDAO::getInstance()->getOneDataById(1, "heart"), "77");
    std::string log;
    for (const auto& line : m_log.lines()) log += line;
    EXPECT_EQ(rc == 0, GetParam().accepted) << log;
    std::vector<std::string> stored = storedColumns("stage");
    ASSERT_EQ(stored.size(), 5u);
    // An accepted name must be stored to the letter, quotes included. After a refusal the old memo
    // column and the row with id 1 remain, where an accepted import shows id 2.
    EXPECT_EQ(stored[4], GetParam().accepted ? GetParam().column : "memo");
    EXPECT_EQ(m_stage->getAllData().front()["id"], GetParam().accepted ? "2" : "1");
}

// The last case is accepted although it looks like the refused ones: the doubled quote keeps the
// bracket, the semicolon and the DROP inside one string literal. CHECK and a default in brackets
// are refused even though they close nothing, because they hold expressions.
INSTANTIATE_TEST_SUITE_P(
    Structures, HostileImport,
    ::testing::Values(
        HostileStructure{"NameClosesTheTable", "memo TEXT); DROP TABLE user_data; --", "TEXT NOT NULL", true},
        HostileStructure{"NameWithQuotes", "m\"e\"mo\"); CREATE TABLE evil (x); --", "TEXT NOT NULL", true},
        HostileStructure{"TypeClosesTheTable", "memo", "TEXT); DROP TABLE user_data; --", false},
        HostileStructure{"TypeAddsAColumn", "memo", "TEXT NOT NULL, evil TEXT", false},
        HostileStructure{"TypeAddsAStatement", "memo", "TEXT; CREATE TABLE evil (x)", false},
        HostileStructure{"TypeWithExpressionDefault", "memo", "TEXT DEFAULT (random())", false},
        HostileStructure{"TypeWithCheck", "memo", "TEXT CHECK (1)", false},
        HostileStructure{"QuoteInsideADefault", "memo", "TEXT DEFAULT 'a''); DROP TABLE user_data; --'", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Import, RefusedStructureIsLoggedAndTheTableKept) {
    Parsed doc = stageDocument({{"2", "3", "1", "1", "b"}});
    // Five names against four types: the lengths no longer match.
    doc["stageStructure"][1].pop_back();
    EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", doc), 1);
    // An empty document has no structure for the table at all, which must be refused in the same
    // way.
    EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegister(m_stage, "stage", Parsed()), 1);
    EXPECT_EQ(storedColumns("stage"), TableCatalogue::all()[sqliteDAO::kStage]->columnNames);
    EXPECT_TRUE(m_log.contains("stage: kept as it was"));
}

// The kind instances serve every lookup by id for the rest of the run: a refused import must leave
// each of them describing the stored table, or every stage reads as empty.
class RefusedImport : public Import {
protected:
    void SetUp() override {
        Import::SetUp();
        ASSERT_EQ(m_stage->replaceBySentence("id, heart, cleardHeart, areaId", "1, 3, 1, 1"), 0);
        ASSERT_EQ(tiled()->replaceBySentence("id, tmx", "1, '<map/>'"), 0);
        // A copy of the columns taken before any import, to compare the shared instances against
        // later.
        for (const auto& [name, dao] : m_registry) m_columns[name] = dao->columnNames;
    }
    static sqliteDAO* tiled() { return sqliteDAO::getInstance(sqliteDAO::kTiled); }
    /// A document for every registered table with the built-in columns and no records.
    Parsed wholeDocument() const {
        Parsed doc;
        // Leaving out the Detail key gives a structure without records. Each test breaks one part
        // of this otherwise valid document.
        for (const auto& [name, dao] : m_registry) doc[name + "Structure"] = {dao->columnNames, dao->columnTypes};
        return doc;
    }
    void expectLookupsWork() {
        // Both sides are checked: the columns that each instance describes, and lookups that work
        // only if those columns still match the stored table.
        for (const auto& [name, dao] : m_registry) EXPECT_EQ(dao->columnNames, m_columns[name]) << name;
        EXPECT_EQ(m_stage->getOneDataById(1, "heart"), "3");
        EXPECT_EQ(tiled()->getOneDataById(1, "tmx"), "<map/>");
    }

    // The map is this fixture's own, but the instances its pointers lead to are not, so a change
    // left behind by an import would show through them.
    std::map<std::string, sqliteDAO*> m_registry = ParseCenter(ParseCenter::kMaster).registry;
    std::map<std::string, std::vector<std::string>> m_columns;
};

TEST_F(RefusedImport, AStructureRefusedInAnyTableChangesNoInstance) {
    for (const auto& [name, dao] : m_registry) {
        SCOPED_TRACE(name);
        Parsed doc = wholeDocument();
        // The refused table comes last in some documents and first in others: none may change.
        doc[name + "Structure"][1].back() = "TEXT); DROP TABLE user_data; --";
        EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegisterAll(m_registry, doc), 1);
        expectLookupsWork();
    }
}

TEST_F(RefusedImport, EveryKindOfRefusalOfOneTableKeepsItsLookups) {
    struct Case {
        const char* what;
        std::function<void(Parsed&)> breakIt;
    } cases[] = {
        {"a type the grammar refuses", [](Parsed& d) { d["tiledStructure"][1][1] = "TEXT CHECK (1)"; }},
        {"fewer types than names", [](Parsed& d) { d["tiledStructure"][1].pop_back(); }},
        {"no structure", [](Parsed& d) { d.erase("tiledStructure"); }},
        {"no names", [](Parsed& d) { d["tiledStructure"][0].clear(); }},
        // Valid new columns, but the rows do not insert: the database keeps the old table, so
        // the instance must keep the old columns too.
        {"rows that fail to insert", [](Parsed& d) {
             d["tiledStructure"] = {{"tid", "tmx"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}};
             // Both records carry the same primary key, so the structure passes and the second
             // insert fails.
             d["tiledDetail"] = {{"1", "a"}, {"1", "b"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one breakage does not carry over into the next.
        Parsed doc = wholeDocument();
        c.breakIt(doc);
        EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegisterAll(m_registry, doc), 1);
        expectLookupsWork();
        // The same breakage then goes through the import of a single table, which must protect the
        // instance just as the whole import does.
        Parsed single = doc;
        EXPECT_EQ(DataCenter<sqliteDAO*>::dataRegister(tiled(), "tiled", single), 1);
        expectLookupsWork();
    }
}

}  // namespace
}  // namespace datatest
