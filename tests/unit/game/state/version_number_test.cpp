// Master versions are whole numbers of 64 bits: past an int's range they still import (and are
// stored and read back whole); a negative, fractional or too large one is refused with a line.
#include "StateFixture.h"

#include "data/MasterImport.h"
#include "screens/LoadingScene.h"

namespace statetest {
namespace {

// Follows a master version from its text through parsing, the comparison on load and the import,
// to the save and back, at the edges of 32 and 64 bits. The helper here takes a valid version
// document and swaps the 10 characters of its last "key_1":1} for the given number, unquoted, so a
// literal too big for an int can be served; if that text were absent, replace would throw. The
// loading tests serve such a document, run loadToTitle and judge the result by the log, the game's
// version and the stored tables.
std::string versionDocumentWith(const std::string& number) {
    std::string doc = versionDocument(1);
    doc.replace(doc.rfind("\"key_1\":1}"), 10, "\"key_1\":" + number + "}");
    return doc;
}

TEST(VersionText, IsAWholeNumberOf64Bits) {
    // A fraction is accepted only when it is zero, so "3.000000" reads as 3 and "1.500000" is
    // refused. The limit is INT64_MAX, and one more is refused rather than wrapped. Exponents,
    // leading spaces and trailing letters are refused too.
    struct Case {
        const char* text;
        bool whole;
        int64_t value;
    } cases[] = {
        {"3", true, 3},
        {"3.000000", true, 3},
        {"0", true, 0},
        {"2147483648", true, 2147483648LL},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"-1", false, 0},
        {"-1.000000", false, 0},
        {"1.500000", false, 0},
        {"1.0e+20", false, 0},
        {"", false, 0},
        {" 3", false, 0},
        {"3abc", false, 0},
        {".5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted text can give -7, since negatives are refused, so finding it afterwards
        // proves that a failed parse left the output alone.
        int64_t version = -7;
        EXPECT_EQ(MasterImport::parseVersion(c.text, version), c.whole);
        EXPECT_EQ(version, c.whole ? c.value : -7);
    }
}

class VersionNumbers : public StateTest {};

TEST_F(VersionNumbers, DecideTheImportAsWholeNumbersOf64Bits) {
    // Only a served version above the stored one imports; an equal or lower one is skipped. Cut to
    // 32 bits, 4294967296 would become 0 and look older than 4294967295, so that row would import
    // by mistake. 9007199254740992 is 2 to the 53rd, the end of the range where a double holds
    // every whole number.
    struct Case {
        int64_t stored;
        const char* served;
        bool imports;
        int64_t after;
    } cases[] = {
        {3, "2147483648", true, 2147483648LL},
        {2147483648LL, "2147483648", false, 2147483648LL},
        {2147483648LL, "2147483649", true, 2147483649LL},
        {4294967296LL, "4294967295", false, 4294967296LL},
        {3, "9007199254740992", true, 9007199254740992LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        serve("prd", versionDocumentWith(c.served), bundled("prd", "game-master.json.encrypted"));
        // The reset comes before the version is set, so a case starts from its own stored number
        // and not from what the previous case imported.
        game()->resetForTests();
        game()->setVersion(c.stored);
        m_log.clear();
        ASSERT_TRUE(loadToTitle());
        EXPECT_EQ(m_log.contains(std::string("master data version ") + c.served + " imported"), c.imports);
        EXPECT_EQ(m_log.contains("****skip download master."), !c.imports);
        EXPECT_EQ(game()->getVersion(), c.after);
    }
}

TEST_F(VersionNumbers, ABigVersionIsStoredAndReadBackWhole) {
    serve("prd", versionDocumentWith("2147483648"), bundled("prd", "game-master.json.encrypted"));
    ASSERT_TRUE(loadToTitle());
    ASSERT_TRUE(game()->saveData());
    EXPECT_EQ(table(sqliteDAO::kUserData)->getOneDataById(1, "versionNumber"), "2147483648");
    // Clearing the game's memory forces initialize to take the version from the table, so the
    // check covers the reading side as well.
    game()->resetForTests();
    game()->initialize();
    EXPECT_EQ(game()->getVersion(), 2147483648LL);
}

TEST_F(VersionNumbers, NegativeFractionalAndHugeOnesAreRefusedAndChangeNothing) {
    // This first load fills the tables, giving the refused documents something they could damage.
    ASSERT_TRUE(loadToTitle());
    int64_t version = game()->getVersion();
    auto characters = table(sqliteDAO::kCharacter)->getAllData();
    auto versionRows = table(sqliteDAO::kVersionMaster)->getAllData();
    for (const char* served : {"-1", "-5000000000", "1.5", "1e20", "9223372036854775808"}) {
        SCOPED_TRACE(served);
        serve("prd", versionDocumentWith(served), bundled("prd", "game-master.json.encrypted"));
        m_log.clear();
        // A refused version does not stop the launch: the title is still reached with the data
        // already stored.
        ASSERT_TRUE(loadToTitle());
        // Refused once: by the document's column type (1.5, 1e20) or by the version's own range.
        EXPECT_EQ(m_log.count("is not a whole number"), 1u);
        EXPECT_FALSE(m_log.contains("master data version"));
        EXPECT_EQ(game()->getVersion(), version);
        EXPECT_EQ(table(sqliteDAO::kCharacter)->getAllData(), characters);
        EXPECT_EQ(table(sqliteDAO::kVersionMaster)->getAllData(), versionRows);
    }
}

// The import's outcome is what the loading screen goes on by: a refused document changes nothing
// and keeps the version it was given.
TEST_F(VersionNumbers, TheImportTellsAnImportedDocumentFromARefusedOne) {
    struct Case {
        const char* name;
        std::string version;
        MasterImport::Outcome outcome;
        int64_t after;
    } cases[] = {
        {"a whole version", versionDocumentWith("12"), MasterImport::Outcome::kImported, 12},
        {"a fractional version", versionDocumentWith("1.5"), MasterImport::Outcome::kRefused, -7},
        {"no document", "not json", MasterImport::Outcome::kRefused, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t version = -7;
        // The version is an output written only on import: "12" replaces the -7, while both
        // refused documents leave it.
        EXPECT_EQ(MasterImport::importVersion(c.version, version), c.outcome);
        EXPECT_EQ(version, c.after);
    }
    // The refusal is tried while the character table is still empty, so any row written by it
    // would show; the good import afterwards proves that the table can be filled.
    EXPECT_EQ(MasterImport::importMaster("not scrambled json"), MasterImport::Outcome::kRefused);
    EXPECT_TRUE(table(sqliteDAO::kCharacter)->getAllData().empty());
    EXPECT_EQ(MasterImport::importMaster(bundled("prd", "game-master.json.encrypted")), MasterImport::Outcome::kImported);
    EXPECT_EQ(table(sqliteDAO::kCharacter)->getAllData().size(), 12u);
}

}  // namespace
}  // namespace statetest
