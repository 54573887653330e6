// The loading scene's import: versions, environments, failed downloads and malformed documents.
#include "StateFixture.h"

#include <picojson.h>

#include <random>

#include "data/ParseCenter.h"
#include "screens/LoadingScene.h"

namespace statetest {
namespace {

// Runs the loading scene against a loopback server and checks what ends up in the master tables,
// the stored version, the cache and the log. The version document decides whether the master
// document is fetched; that one is then unscrambled, parsed, checked and written to the tables,
// from which LoadingScene::initData() fills the game manager. Tests of refused data import the
// bundled document first, so that there is something to preserve, and then compare a snapshot of
// the tables. Tests of the cache alone write rows themselves and call initData() directly.
class ImportFlow : public StateTest {
protected:
    int rows(sqliteDAO::kTable kind) { return static_cast<int>(table(kind)->getAllData().size()); }
    /// The stored master tables, to see that a refused document changed nothing.
    std::map<std::string, sqliteDAO::Rows> masterTables() {
        std::map<std::string, sqliteDAO::Rows> tables;
        ParseCenter parser(ParseCenter::kMaster);
        // Walking the parser's own registry means that a table added there is compared without a
        // change here.
        for (const auto& [name, dao] : parser.registry) tables[name] = dao->getAllData();
        return tables;
    }
    void importBundled() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // would still run on.
        ASSERT_TRUE(loadToTitle());
        ASSERT_GT(rows(sqliteDAO::kCharacter), 0);
        // Clearing the log keeps this import's lines out of the checks a test makes on its own
        // run.
        m_log.clear();
    }
};

TEST_F(ImportFlow, FreshInstallImportsTheBundledMasterData) {
    ASSERT_TRUE(loadToTitle());
    EXPECT_TRUE(m_log.contains("master data version"));
    // The exact counts belong to the bundled document and have to change along with it.
    EXPECT_EQ(rows(sqliteDAO::kCharacter), 12);
    EXPECT_EQ(rows(sqliteDAO::kArea), 10);
    EXPECT_GE(rows(sqliteDAO::kGirl), 6);
    EXPECT_GT(game()->getVersion(), 0);
    // The cache is filled from the new tables.
    EXPECT_EQ(game()->getCharacters().size(), 12u);
    EXPECT_FALSE(game()->getGachaPool().empty());
    EXPECT_GT(game()->getGachaCost(), 0);
    // The bundled data names no time server: the device clock decides (master data from a game
    // server names its time document).
    EXPECT_TRUE(game()->getWord("serverTimeURL").empty());
    EXPECT_FALSE(game()->getWord("popupShareText").empty());
}

TEST_F(ImportFlow, VersionDecidesWhetherToDownload) {
    struct Case {
        const char* env;
        int stored, server;
        bool downloads;
    } cases[] = {{"prd", 5, 5, false}, {"prd", 6, 5, false}, {"prd", 4, 5, true}, {"dev", 5, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " stored " + std::to_string(c.stored));
        GameSettings::getInstance().set("asset_env", c.env);
        serve(c.env, versionDocument(c.server), bundled(c.env, "game-master.json.encrypted"));
        game()->resetForTests();
        game()->setVersion(c.stored);
        m_log.clear();
        ASSERT_TRUE(loadToTitle());
        // The skip line and the import line exclude each other, and the version takes the server's
        // number only when an import took place.
        EXPECT_EQ(m_log.contains("****skip download master."), !c.downloads);
        EXPECT_EQ(m_log.contains("imported"), c.downloads);
        EXPECT_EQ(game()->getVersion(), c.downloads ? c.server : c.stored);
    }
}

TEST_F(ImportFlow, FailedMasterDownloadKeepsTheOldVersionAndTables) {
    importBundled();
    auto before = masterTables();
    int version = game()->getVersion();
    // The server announces a newer version but the master document itself fails, so the version
    // check passes and the import has nothing to work with.
    serve("prd", versionDocument(version + 1), "");
    failMaster("prd");
    ASSERT_TRUE(loadToTitle());
    // The version may only move together with the tables. Had it gone up here, the next run would
    // find both numbers equal and skip the download, leaving the old tables in place.
    EXPECT_EQ(game()->getVersion(), version);
    EXPECT_EQ(masterTables(), before);
    // The next run tries again.
    serveBundled("prd");
    serve("prd", versionDocument(version + 1), bundled("prd", "game-master.json.encrypted"));
    m_log.clear();
    ASSERT_TRUE(loadToTitle());
    EXPECT_EQ(game()->getVersion(), version + 1);
}

TEST_F(ImportFlow, UnreachableServerKeepsEverything) {
    importBundled();
    auto before = masterTables();
    // Nothing is expected to listen on port 1 of the local machine, so the version request itself
    // fails.
    GameSettings::getInstance().set("asset_url", "http://127.0.0.1:1/");
    ASSERT_TRUE(loadToTitle());
    EXPECT_TRUE(m_log.contains("getData version master is failed"));
    EXPECT_EQ(masterTables(), before);
    // The cache is still filled from the stored tables, so the game stays playable without a
    // server.
    EXPECT_FALSE(game()->getCharacters().empty());
}

// Takes the bundled document apart so a test can break one piece of it.
picojson::value bundledDocument() {
    // The same scrambled() call turns the stored file into JSON here and JSON into a servable body
    // below, so it is its own inverse.
    std::string text = scrambled(bundled("prd", "game-master.json.encrypted"));
    picojson::value doc;
    picojson::parse(doc, text);
    return doc;
}

// Returns a reference into doc, so changes through it alter the document and it must not outlive
// it. In each table element 0 holds the column names with their number in num, element 1 the
// column types, and the records start at element 2. The name must exist: a missing key would be
// added as null, which is no array.
picojson::array& tableOf(picojson::value& doc, const std::string& name) {
    return doc.get<picojson::object>()["gameMaster"].get<picojson::object>()[name].get<picojson::array>();
}

TEST_F(ImportFlow, MalformedDocumentsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(picojson::value&)> breakIt;
        std::string raw;  // used instead when not empty
    } cases[] = {
        {"not JSON", nullptr, "{\"gameMaster\": ["},
        {"no gameMaster", [](picojson::value& d) { d.get<picojson::object>().erase("gameMaster"); }, ""},
        {"a table missing", [](picojson::value& d) { d.get<picojson::object>()["gameMaster"].get<picojson::object>().erase("word"); }, ""},
        {"num not a number", [](picojson::value& d) { tableOf(d, "girl")[0].get<picojson::object>()["num"] = picojson::value("4"); }, ""},
        {"a name not a text", [](picojson::value& d) { tableOf(d, "area")[0].get<picojson::object>()["key_1"] = picojson::value(3.0); }, ""},
        {"a type not a text", [](picojson::value& d) { tableOf(d, "area")[1].get<picojson::object>()["key_0"] = picojson::value(true); }, ""},
        {"a record value of another type", [](picojson::value& d) { tableOf(d, "character")[2].get<picojson::object>()["key_1"] = picojson::value(picojson::array{}); }, ""},
        {"too few types", [](picojson::value& d) {
             auto& types = tableOf(d, "gacha")[1].get<picojson::object>();
             // Only the declared number of types shrinks to 1; the names still describe the id,
             // character and probability columns, so the two header elements disagree.
             types["num"] = picojson::value(1.0);
         }, ""},
        {"an unknown column type", [](picojson::value& d) { tableOf(d, "ranking")[1].get<picojson::object>()["key_1"] = picojson::value("TEXT); DROP TABLE word; --"); }, ""},
        {"a record that fails to insert", [](picojson::value& d) {
             auto& records = tableOf(d, "word");
             // The document is well formed and fails only while rows are being inserted. Tables
             // already rewritten by then must return to their old contents too, which is why all
             // of them are compared.
             records.push_back(records[2]);  // the same primary key twice
         }, ""},
        // picojson throws on a number beyond double's range ("@HUGE@" becomes 1e999 below).
        {"a number out of range", [](picojson::value& d) { tableOf(d, "girl")[2].get<picojson::object>()["key_1"] = picojson::value("@HUGE@"); }, ""},
        {"a negative gacha weight", [](picojson::value& d) { tableOf(d, "gacha")[2].get<picojson::object>()["key_2"] = picojson::value(-1.0); }, ""},
        {"a gacha weight that is no finite number", [](picojson::value& d) { tableOf(d, "gacha")[3].get<picojson::object>()["key_2"] = picojson::value("inf"); }, ""},
        {"a banner weight beyond an int", [](picojson::value& d) { tableOf(d, "banner")[2].get<picojson::object>()["key_2"] = picojson::value(3e9); }, ""},
    };
    importBundled();
    // One snapshot serves every case, because each must leave the tables and the version as it
    // found them.
    auto before = masterTables();
    int version = game()->getVersion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = c.raw;
        // The raw case has no function to call, and calling an empty std::function would throw.
        if (body.empty()) {
            // Each case starts from a fresh copy, so the damage of one does not carry over into
            // the next.
            picojson::value doc = bundledDocument();
            c.breakIt(doc);
            body = doc.serialize();
            // A picojson value cannot hold an infinite number, so a marker text travels through
            // serialize() and is swapped afterwards. The 8 characters include both quotes, which
            // leaves 1e999 as a bare number.
            if (size_t at = body.find("\"@HUGE@\""); at != std::string::npos) body.replace(at, 8, "1e999");
        }
        // The announced version is one higher, or the document would be skipped unread. As no case
        // raises the stored version, the same number works each time.
        serve("prd", versionDocument(version + 1), scrambled(body));
        m_log.clear();
        ASSERT_TRUE(loadToTitle());
        EXPECT_EQ(game()->getVersion(), version);
        EXPECT_EQ(masterTables(), before);
        EXPECT_TRUE(m_log.contains("master data not imported"));
        // The refused document left every table instance working: the stages still read.
        game()->setStageNumber(1);
        EXPECT_FALSE(game()->getCurrentStageTmx().empty());
        game()->setStageNumber(9);
        EXPECT_FALSE(game()->getCurrentStageTmx().empty());
    }
}

TEST_F(ImportFlow, VersionDocumentOutOfRangeKeepsEverything) {
    importBundled();
    auto before = masterTables();
    int version = game()->getVersion();
    std::string hostile = versionDocument(version + 1);
    // Replaces the last occurrence of the number, so the document stays well formed JSON whose
    // value does not fit a double.
    hostile.replace(hostile.rfind(std::to_string(version + 1)), std::to_string(version + 1).size(), "1e999");
    // The master document is intact, so only the version document can be the reason that nothing
    // is imported.
    serve("prd", hostile, bundled("prd", "game-master.json.encrypted"));
    ASSERT_TRUE(loadToTitle());
    EXPECT_TRUE(m_log.contains("version document: not JSON (a number is out of range)"));
    EXPECT_EQ(game()->getVersion(), version);
    EXPECT_EQ(masterTables(), before);
    game()->setStageNumber(1);
    EXPECT_FALSE(game()->getCurrentStageTmx().empty());
}

// A weight of 1.5e9 once meant a pool of 1.5e9 entries (gigabytes); now it is one entry.
TEST_F(ImportFlow, HugeGachaAndBannerWeightsImportAndDrawByTheirShare) {
    importBundled();
    picojson::value doc = bundledDocument();
    auto& gacha = tableOf(doc, "gacha");
    // Keeps the names, the types and two records, which are then overwritten: character 2 with
    // weight 1.5e9 and character 7 with 0.5e9. Their total of 2e9 still fits a 32-bit int.
    gacha.resize(4);
    gacha[2].get<picojson::object>() = {{"key_0", picojson::value(1.0)}, {"key_1", picojson::value(2.0)}, {"key_2", picojson::value(1500000000.0)}};
    gacha[3].get<picojson::object>() = {{"key_0", picojson::value(2.0)}, {"key_1", picojson::value(7.0)}, {"key_2", picojson::value(500000000.0)}};
    tableOf(doc, "banner")[2].get<picojson::object>()["key_2"] = picojson::value(1500000000.0);
    serve("prd", versionDocument(game()->getVersion() + 1), scrambled(doc.serialize()));
    ASSERT_TRUE(loadToTitle());
    EXPECT_TRUE(m_log.contains("imported"));
    ASSERT_EQ(game()->getGachaPool().total(), 2000000000u);
    // These are the two sides of the border: tickets 0 to 1499999999 belong to character 2, and
    // 1500000000 is the first for character 7.
    EXPECT_EQ(game()->getGachaPool().at(1499999999), 2);
    EXPECT_EQ(game()->getGachaPool().at(1500000000), 7);
    std::mt19937 generator(5489);
    int sevens = 0;
    for (int i = 0; i < 4000; ++i) sevens += game()->getGachaPool().draw(generator) == 7;
    // Character 7 holds a quarter of the weight, so about 1000 of 4000 draws; the generator has a
    // fixed seed.
    EXPECT_NEAR(sevens, 1000, 120);
    int first = game()->getBanners().begin()->first;
    // The first banner's 1.5e9 is meant to outweigh the others so far that a single draw lands on
    // it.
    EXPECT_EQ(game()->getBannerId(), first);
}

TEST_F(ImportFlow, CacheFillsTheGachaPoolAndTheObstacleLines) {
    table(sqliteDAO::kGacha)->replaceBySentence("id, characterId, probability", "1, 3, 2");
    table(sqliteDAO::kGacha)->replaceBySentence("id, characterId, probability", "2, 5, 1");
    table(sqliteDAO::kJammer)->replaceBySentence("id, key, csbName, imageName, plistName, width, height", "4, 'macho', 'gimmick_H1', 'obs_macho', '', 4, 6");
    // Two of the three lines point at obstacle 4 and one at obstacle 2, so serif_11_ must not turn
    // up in the list checked below.
    table(sqliteDAO::kJammerSerif)->replaceBySentence("id, gimmickId, serifId", "1, 4, 10");
    table(sqliteDAO::kJammerSerif)->replaceBySentence("id, gimmickId, serifId", "2, 2, 11");
    table(sqliteDAO::kJammerSerif)->replaceBySentence("id, gimmickId, serifId", "3, 4, 12");
    for (int id : {10, 11, 12})
        table(sqliteDAO::kSerif)->replaceBySentence("id, imageName", std::to_string(id) + ", 'serif_" + std::to_string(id) + "_'");
    LoadingScene::initData();
    // Two tickets for character 3, then one for 5: the pool 3, 3, 5 held as cumulative weights.
    ASSERT_EQ(game()->getGachaPool().total(), 3u);
    EXPECT_EQ(game()->getGachaPool().at(0), 3);
    EXPECT_EQ(game()->getGachaPool().at(1), 3);
    EXPECT_EQ(game()->getGachaPool().at(2), 5);
    // Obstacles are cached under their key text, while their lines are joined through the numeric
    // id 4.
    ASSERT_TRUE(game()->getJammers().count("macho"));
    EXPECT_EQ(game()->getJammer("macho").serifs, (std::vector<std::string>{"serif_10_", "serif_12_"}));
    EXPECT_EQ(game()->getJammer("macho").width, 4);
    LoadingScene::initData();  // a second fill replaces, never doubles
    EXPECT_EQ(game()->getGachaPool().total(), 3u);
}

TEST_F(ImportFlow, FillingTheCacheChecksTheDeviceClockAgainstTheServerTime) {
    importBundled();
    table(sqliteDAO::kWord)->replaceBySentence("id, key, value", "900, 'serverTimeURL', '" + m_server.url("/api/server-time.json") + "'");
    // The flag is cleared first, so that a true value below can only come from this check.
    game()->setIsVerifiedTimeCorrect(false);
    LoadingScene::initData();
    // The answer arrives after initData() has returned. Each turn runs one frame to let it be
    // handled and sleeps 2 ms to give the server time; 500 turns bound the wait at a little over a
    // second of sleep.
    for (int i = 0; i < 500 && !game()->getIsVerifiedTimeCorrect(); ++i) {
        m_harness.advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(game()->getIsVerifiedTimeCorrect());
}

// The five whole-number parameters come from downloaded data: a value that is not finite or
// is out of range never reaches the cast to int; the game keeps what it held, with one log line.
TEST_F(ImportFlow, BadWholeNumberParametersKeepTheDefaults) {
    struct Case {
        const char* key;
        const char* value;
        // A pointer to the getter lets one loop check parameters that are read through different
        // methods.
        int (GameManager::*get)() const;
        int kept;
    } cases[] = {
        {"defArrow", "'nan'", &GameManager::getDefArrow, 5},
        {"gachaCost", "1e30", &GameManager::getGachaCost, 0},
        {"continueCost", "-1e300", &GameManager::getContinueCost, 0},
        {"defHeart", "'inf'", &GameManager::getDefHeart, 2},
        {"eyeBrow", "1e300", &GameManager::getEyeBrow, 2},
        {"eyeBrow", "-5", &GameManager::getEyeBrow, 2},
        {"defArrow", "1000000", &GameManager::getDefArrow, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The reset brings back the defaults that the kept column expects, such as 5 for defArrow
        // and 2 for defHeart.
        game()->resetForTests();
        m_log.clear();
        // The condition is true for every row, so the table is emptied and the one bad value
        // stands alone.
        table(sqliteDAO::kParameter)->deleteBySentence("1 = 1");
        table(sqliteDAO::kParameter)->replaceBySentence("id, key, value", std::string("1, '") + c.key + "', " + c.value);
        LoadingScene::initData();
        EXPECT_EQ((game()->*c.get)(), c.kept);
        EXPECT_EQ(m_log.count(std::string("parameter ") + c.key), 1u);
    }
    // Good values still arrive, and an absent key still reads as 0.
    game()->resetForTests();
    table(sqliteDAO::kParameter)->deleteBySentence("1 = 1");
    table(sqliteDAO::kParameter)->replaceBySentence("id, key, value", "1, 'defArrow', 7.9");
    LoadingScene::initData();
    // The fraction is cut off, not rounded: 7.9 becomes 7.
    EXPECT_EQ(game()->getDefArrow(), 7);
    // An absent key differs from a bad value: it reads as 0, whereas 'inf' above kept the default
    // of 2.
    EXPECT_EQ(game()->getDefHeart(), 0);
}

TEST_F(ImportFlow, NumbersInTextColumnsKeepTheirDecimals) {
    ParseCenter parser(ParseCenter::kMaster);
    std::vector<std::vector<std::string>> structure{{"id", "name", "count"},
                                                    {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "INTEGER NOT NULL"}};
    picojson::value record;
    picojson::parse(record, R"({"key_0": 1, "key_1": 7, "key_2": 7})");
    // JSON numbers are doubles and are written with six decimals whatever the column's type.
    // SQLite turns "7.000000" back into 7 in an INTEGER column, but a TEXT column keeps the
    // decimals.
    EXPECT_EQ(parser.parseInsertData(structure, record.get<picojson::object>()),
              (std::vector<std::string>{"1.000000", "7.000000", "7.000000"}));
}

}  // namespace
}  // namespace statetest
