// The bundled master data read back the way the game reads it: descrambled with the settings' key,
// parsed as the "gameMaster" shape, imported into the game's tables; and the packer's own
// promises (current output, byte-stable, refuses broken sources).
#include <gtest/gtest.h>
#include <picojson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/DataCenter.h"
#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "data/tables/TableCatalogue.h"
#include "engine/core/Base64.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// Checks the committed master data from three sides. The document tests undo the XOR with the key
// from settings.conf and compare each table with a hand-written list of columns and types.
// MasterImport feeds the same document through DataCenter into database tables and reads the rows
// back, while Packer runs the Python packer on a temporary copy of its sources and compares bytes
// or expects a refusal. In a table's array, element 0 holds the column names, element 1 the SQL
// types, and records start at element 2, hence the offsets of two further down.
const std::string kRoot = PELTO_SOURCE_DIR;
// Built from kRoot, so it has to stay below it: constants of one source file are initialised in
// the order they are written.
const std::string kResource = kRoot + "/res/assets/prd/resource/";

// Binary mode keeps the bytes as stored, which the scrambled document and the byte comparisons
// need. A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Clears the shared GameSettings first, so that values left by an earlier test do not decide the
// key. The instance stays loaded afterwards; MasterImport calls this for that side effect and
// ignores the returned key.
uint8_t settingsKey() {
    GameSettings& settings = GameSettings::getInstance();
    settings.clear();
    EXPECT_TRUE(settings.loadFile(kRoot + "/res/settings.conf"));
    return settings.scrambleKey;
}

// XOR with one key byte is its own inverse, so the same loop would scramble a plain text. The
// string is taken by value, which leaves the caller's copy as it was.
std::string descramble(std::string bytes, uint8_t key) {
    for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return bytes;
}

// A parse error is recorded as a test failure, but the function still returns. Text without a
// "gameMaster" object gives an empty map, so callers look a table up with count before they rely
// on it.
picojson::object parseDocument(const std::string& text) {
    picojson::value root;
    std::string error = picojson::parse(root, text);
    EXPECT_TRUE(error.empty()) << error;
    if (!root.is<picojson::object>() || !root.contains("gameMaster") || !root.get("gameMaster").is<picojson::object>())
        return {};
    return root.get("gameMaster").get<picojson::object>();
}

picojson::object masterDocument() { return parseDocument(descramble(readBytes(kResource + "game-master.json.encrypted"), settingsKey())); }
// The version document lies on disk as plain JSON with the same "gameMaster" wrapper, so it skips
// the descrambling step.
picojson::object versionDocument() { return parseDocument(readBytes(kResource + "version-master.json")); }

// One structure object ("num", "key_0" …) as the list of its texts.
std::vector<std::string> structureRow(const picojson::value& v) {
    // A value without a numeric "num" gives an empty list, which matches no expected column list,
    // so the comparison fails with a readable difference.
    std::vector<std::string> row;
    if (!v.is<picojson::object>() || !v.contains("num") || !v.get("num").is<double>()) return row;
    int num = static_cast<int>(v.get("num").get<double>());
    // With num 3 the cells key_0, key_1 and key_2 are read. A missing cell comes back from
    // picojson as null and turns into the placeholder, so a num larger than the real cell count
    // shows up as a mismatch.
    for (int i = 0; i < num; ++i) {
        const picojson::value& cell = v.get("key_" + std::to_string(i));
        row.push_back(cell.is<std::string>() ? cell.get<std::string>() : "<not a text>");
    }
    return row;
}

// These are compared as exact strings with the types in the document, so even an added DEFAULT
// clause counts as a difference. They stand above kTables because its initialiser copies them.
const std::string PK = "INTEGER PRIMARY KEY NOT NULL", INT = "INTEGER NOT NULL", TEXT = "TEXT NOT NULL",
                  REAL = "REAL NOT NULL";

// One expected table. Position i in columns, position i in types and the cell "key_i" of a record
// all mean the same column, so both lists must have the same length and order.
struct TableCase {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> types;
};

// The game's master tables with the columns its readers use, in order; jammer carries isCommon.
const std::vector<TableCase> kTables = {
    {"area", {"id", "bgKey", "areaColorId", "red", "green", "blue"}, {PK, TEXT, INT, INT, INT, INT}},
    {"area_unlock", {"id", "clearCount", "reward"}, {PK, INT, INT}},
    {"banner", {"id", "url", "probability"}, {PK, TEXT, INT}},
    {"banner_image", {"id", "image"}, {PK, TEXT}},
    {"character", {"id", "name", "feel", "description", "csbName", "materialId", "materialCount", "unlockNum"},
     {PK, TEXT, TEXT, TEXT, TEXT, INT, INT, INT}},
    {"gacha", {"id", "characterId", "probability"}, {PK, INT, INT}},
    {"girl", {"id", "heart", "csbId", "girlName"}, {PK, INT, INT, TEXT}},
    {"jammer", {"id", "key", "csbName", "imageName", "plistName", "width", "height", "isCommon"},
     {PK, TEXT, TEXT, TEXT, TEXT, INT, INT, INT}},
    {"jammer_serif", {"id", "gimmickId", "serifId"}, {PK, INT, INT}},
    {"local_push", {"id", "seconds", "text"}, {PK, INT, TEXT}},
    {"parameter", {"id", "key", "value"}, {PK, TEXT, REAL}},
    {"ranking", {"id", "lobiId", "rankingName", "start", "end", "afterRankingStart", "afterRankingEnd", "text1", "text2",
                 "text3", "targetId", "stageTop", "stageEnd", "charaId", "rewardPopText"},
     {PK, TEXT, TEXT, TEXT, TEXT, TEXT, TEXT, TEXT, TEXT, TEXT, INT, INT, INT, INT, TEXT}},
    {"ranking_loop_reward", {"id", "ranking_id", "loop_start", "loop_end", "heart_or_chara", "quantity", "charaId"},
     {PK, INT, INT, INT, TEXT, INT, INT}},
    {"ranking_present", {"id", "ranking_id", "rank_top", "rank_bottom", "heart_or_chara", "quantity", "charaId"},
     {PK, INT, INT, INT, TEXT, INT, INT}},
    {"serif", {"id", "imageName"}, {PK, TEXT}},
    {"stage", {"id", "heart", "cleardHeart", "areaId"}, {PK, INT, INT, INT}},
    {"stage_event", {"id", "areaId"}, {PK, INT}},
    {"tiled", {"id", "tmx"}, {PK, TEXT}},
    {"tiled_event", {"id", "tmx"}, {PK, TEXT}},
    {"word", {"id", "key", "value"}, {PK, TEXT, TEXT}},
    {"version_master", {"id", "versionNumber"}, {PK, INT}},
};

// Two halves: the raw bytes must not parse as JSON, and the descrambled bytes must begin with the
// wrapper key.
TEST(MasterDocument, IsScrambledWithTheSettingsKey) {
    // Asserted non-empty first, because an unreadable file would also fail to parse and so pass
    // for a scrambled one.
    std::string raw = readBytes(kResource + "game-master.json.encrypted");
    ASSERT_FALSE(raw.empty());
    picojson::value ignored;
    EXPECT_FALSE(picojson::parse(ignored, raw).empty()) << "the bundled document is not scrambled";
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test.
    // It also pins the compact form: a space or line break before "gameMaster" would fail it.
    EXPECT_EQ(descramble(raw, settingsKey()).rfind("{\"gameMaster\":", 0), 0u);
}

TEST(MasterDocument, CarriesEveryTableWithTheGamesColumns) {
    picojson::object master = masterDocument();
    for (const TableCase& table : kTables) {
        SCOPED_TRACE(table.name);
        // count is asked first because operator[] would add a null entry under a missing name.
        ASSERT_TRUE(master.count(table.name) && master[table.name].is<picojson::array>());
        const picojson::array& elements = master[table.name].get<picojson::array>();
        // Two elements are the names and the types; a table without any record still passes here.
        ASSERT_GE(elements.size(), 2u);
        EXPECT_EQ(structureRow(elements[0]), table.columns);
        EXPECT_EQ(structureRow(elements[1]), table.types);
    }
}

// Every record holds exactly one value per column, texts as texts and integers as whole numbers,
// so the import's number formatting never turns a text such as "01" into "1.000000".
TEST(MasterDocument, RecordsMatchTheirStructure) {
    // Parsed again from disk, so this test does not depend on another one having run.
    picojson::object master = masterDocument();
    for (const TableCase& table : kTables) {
        SCOPED_TRACE(table.name);
        const picojson::array& elements = master[table.name].get<picojson::array>();
        for (size_t r = 2; r < elements.size(); ++r) {
            ASSERT_TRUE(elements[r].is<picojson::object>());
            const picojson::object& record = elements[r].get<picojson::object>();
            // The count and the loop below work together: every key_i must be present with the
            // right type, and the equal size then leaves no room for an extra key.
            EXPECT_EQ(record.size(), table.columns.size()) << "record " << r - 2;
            for (size_t i = 0; i < table.types.size(); ++i) {
                const picojson::value& v = elements[r].get("key_" + std::to_string(i));
                if (table.types[i] == TEXT) {
                    EXPECT_TRUE(v.is<std::string>()) << "record " << r - 2 << " column " << table.columns[i];
                } else {
                    // Asserted, not just expected, since the whole-number check below reads the
                    // value as a double. A missing cell is null and fails here too.
                    ASSERT_TRUE(v.is<double>()) << "record " << r - 2 << " column " << table.columns[i];
                    if (table.types[i] != REAL) {
                        // The cast to long long drops the fraction, so 3.0 comes back as 3.0 and
                        // passes, while 1.5 comes back as 1.0 and fails. The primary key takes
                        // this path as well.
                        EXPECT_EQ(v.get<double>(), static_cast<double>(static_cast<long long>(v.get<double>())));
                    }
                }
            }
        }
    }
}

// The same version number is stored in two documents, one plain and one scrambled; this fails when
// only one of them was renewed.
TEST(MasterDocument, VersionDocumentMatchesTheVersionRow) {
    picojson::object version = versionDocument();
    picojson::object master = masterDocument();
    ASSERT_TRUE(version.count("version_master") && master.count("version_master"));
    const picojson::array& fromVersion = version["version_master"].get<picojson::array>();
    const picojson::array& fromMaster = master["version_master"].get<picojson::array>();
    // Three elements: names, types and the single record, which is why index 2 is read below.
    ASSERT_EQ(fromVersion.size(), 3u) << "the version document carries one record";
    ASSERT_EQ(fromMaster.size(), 3u);
    EXPECT_EQ(structureRow(fromVersion[0]), (std::vector<std::string>{"id", "versionNumber"}));
    // key_1 is versionNumber, the second column of the structure checked just above.
    double number = fromVersion[2].get("key_1").get<double>();
    EXPECT_GE(number, 1.0);
    EXPECT_EQ(number, fromMaster[2].get("key_1").get<double>());
}

// The import's conversion of one record value: texts stay, numbers travel as "%lf".
std::string importText(const picojson::value& v) {
    if (v.is<double>()) {
        char buffer[64];
        // "%lf" prints six decimals, so 5 becomes "5.000000". snprintf cuts a longer number to fit
        // the buffer.
        std::snprintf(buffer, sizeof buffer, "%lf", v.get<double>());
        return buffer;
    }
    // Anything that is neither number nor text, a missing cell for instance, becomes an empty
    // string.
    return v.is<std::string>() ? v.get<std::string>() : "";
}

// Rebuilds the form dataRegister takes: "areaStructure" holds the list of names and the list of
// types, "areaDetail" one list of texts per record. Elements 0 and 1 are read unconditionally, so
// the table must have both.
DataCenter<sqliteDAO*>::Parsed parsedTable(const picojson::array& elements, const std::string& name) {
    DataCenter<sqliteDAO*>::Parsed parsed;
    std::vector<std::string> names = structureRow(elements[0]), types = structureRow(elements[1]);
    parsed[name + "Structure"] = {names, types};
    // Creates the Detail entry even when the table has no records, so that both keys are present
    // for dataRegister.
    auto& detail = parsed[name + "Detail"];
    for (size_t r = 2; r < elements.size(); ++r) {
        std::vector<std::string> row;
        for (size_t i = 0; i < names.size(); ++i) row.push_back(importText(elements[r].get("key_" + std::to_string(i))));
        detail.push_back(row);
    }
    return parsed;
}

// The database is prepared once for the whole suite, in a temporary folder of its own, because
// creating the tables is shared set-up and not part of what a test checks.
class MasterImport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/pelto-master-pack-XXXXXX";
        s_folder = std::string(mkdtemp(pattern)) + "/";
        // The folder and the settings come before createAllTables, so that the tables are created
        // with both in place.
        engine::FileUtils::getInstance().setWritablePath(s_folder);
        settingsKey();
        engine::Log::setQuiet(true);
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
    }
    // Logging is switched back on for the suites that follow. The error_code overload keeps a
    // failed removal from throwing.
    static void TearDownTestSuite() {
        engine::Log::setQuiet(false);
        std::error_code ec;
        fs::remove_all(s_folder, ec);
    }
    static std::string s_folder;
};
std::string MasterImport::s_folder;

// Pairs the table name in the document with the kind that selects its sqliteDAO. version_master is
// in kTables but not here, so its rows are compared as JSON only and not imported.
const std::map<std::string, sqliteDAO::kTable> kKinds = {
    {"character", sqliteDAO::kCharacter}, {"stage", sqliteDAO::kStage}, {"stage_event", sqliteDAO::kStageEvent},
    {"area", sqliteDAO::kArea}, {"area_unlock", sqliteDAO::kAreaUnlock}, {"gacha", sqliteDAO::kGacha},
    {"ranking", sqliteDAO::kRanking}, {"ranking_present", sqliteDAO::kRankingPresent},
    {"ranking_loop_reward", sqliteDAO::kRankingLoopReward}, {"girl", sqliteDAO::kGirl}, {"jammer", sqliteDAO::kJammer},
    {"jammer_serif", sqliteDAO::kJammerSerif}, {"serif", sqliteDAO::kSerif}, {"parameter", sqliteDAO::kParameter},
    {"word", sqliteDAO::kWord}, {"local_push", sqliteDAO::kLocalPush}, {"banner_image", sqliteDAO::kBannerImage},
    {"banner", sqliteDAO::kBanner}, {"tiled", sqliteDAO::kTiled}, {"tiled_event", sqliteDAO::kTiledEvent},
};

// Looks a row up by its "key" column, as the word and parameter tables have it. The marker for a
// missing key keeps it apart from a key whose value is empty.
std::string valueOf(sqliteDAO* dao, const std::string& key) {
    for (auto& row : dao->getAllData())
        if (row["key"] == key) return row["value"];
    return "<absent>";
}

TEST_F(MasterImport, EveryTableImportsAndReadsBack) {
    picojson::object master = masterDocument();
    for (const auto& [name, kind] : kKinds) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(master.count(name));
        const picojson::array& elements = master[name].get<picojson::array>();
        sqliteDAO* dao = sqliteDAO::getInstance(kind);
        // 0 means success. The assertion ends the test at the first table that fails, and
        // SCOPED_TRACE names it.
        ASSERT_EQ(DataCenter<sqliteDAO*>::dataRegister(dao, name, parsedTable(elements, name)), 0);
        // The two structure elements are not rows, so 12 elements must give 10 rows.
        EXPECT_EQ(dao->getAllData().size(), elements.size() - 2);
    }
    // Texts that look like numbers stay texts, Japanese survives the scrambling.
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kArea)->getDataById(1)["bgKey"], "01");
    // The checks from here on read what the loop above has just imported, so they have to come
    // after it.
    EXPECT_EQ(valueOf(sqliteDAO::getInstance(sqliteDAO::kWord), "monthText"), "月");
    // Compared as a number, because the text form of a REAL may differ: "5.0" and "5.000000" both
    // give 5.
    EXPECT_DOUBLE_EQ(std::stod(valueOf(sqliteDAO::getInstance(sqliteDAO::kParameter), "defArrow")), 5.0);
    // The built-in jammer column list has no isCommon, so finding it proves that the columns came
    // from the document. count is used because operator[] would insert the name and hide its
    // absence.
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kJammer)->getDataById(1).count("isCommon"), 1u);

    // Banner pictures are Base64 PNGs the title can decode.
    for (auto& row : sqliteDAO::getInstance(sqliteDAO::kBannerImage)->getAllData()) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(engine::Base64::decode(row["image"], png)) << "banner image " << row["id"];
        // Guards the next line, which takes the first eight bytes, the length of the PNG
        // signature.
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
    }
}

// The packer, run against a scratch copy of the sources.
class Packer : public ::testing::Test {
protected:
    // Builds a small source tree with the folders the packer reads. When python3 is missing,
    // m_root stays empty and the test body is skipped.
    void SetUp() override {
        if (std::system("python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
        char pattern[] = "/tmp/pelto-packer-XXXXXX";
        m_root = std::string(mkdtemp(pattern));
        // The parent folders must exist before the recursive copies, which create only the last
        // folder themselves.
        fs::create_directories(m_root + "/res");
        fs::create_directories(m_root + "/assets");
        fs::copy(kRoot + "/assets/master", m_root + "/assets/master", fs::copy_options::recursive);
        fs::copy(kRoot + "/res/settings.conf", m_root + "/res/settings.conf");
        // Linked rather than copied. When TearDown removes the tree, remove_all deletes the link
        // and leaves the pictures behind it alone.
        fs::create_directory_symlink(kRoot + "/res/images", m_root + "/res/images");
        if (fs::exists(kRoot + "/assets/stages"))
            fs::copy(kRoot + "/assets/stages", m_root + "/assets/stages", fs::copy_options::recursive);
    }
    // Also runs after a skipped SetUp, hence the test for an empty m_root.
    void TearDown() override {
        std::error_code ec;
        if (!m_root.empty()) fs::remove_all(m_root, ec);
    }
    // The script comes from the real repository, but --root points it at the scratch sources. Both
    // output streams go to log.txt, which each run overwrites, so log() shows the latest run only.
    // Returns 0 when the packer succeeded.
    int pack(const std::string& out) {
        std::string command = "python3 '" + kRoot + "/tools/master/pack_master.py' --root '" + m_root + "' --out '" + out +
                              "' >'" + m_root + "/log.txt' 2>&1";
        return std::system(command.c_str());
    }
    std::string log() const { return readBytes(m_root + "/log.txt"); }
    // Changes the first occurrence only, so `from` must hold enough neighbouring cells to hit the
    // intended row. A text that is not found fails the test and leaves the file alone.
    void replaceInSource(const std::string& file, const std::string& from, const std::string& to) {
        std::string path = m_root + "/assets/master/" + file, text = readBytes(path);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, so the packer started next
        // sees the whole file.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string m_root;
};

// Packs twice into separate folders and compares both with the committed bytes; two results equal
// to the same file are equal to each other. The dev output is held against the prd file too, so
// both variants must be identical.
TEST_F(Packer, CommittedOutputIsCurrentAndRepacksToTheSameBytes) {
    for (const std::string& out : {m_root + "/first", m_root + "/second"}) {
        ASSERT_EQ(pack(out), 0) << log();
        for (const char* file : {"version-master.json", "game-master.json.encrypted"}) {
            EXPECT_EQ(readBytes(out + "/prd/resource/" + file), readBytes(kResource + file))
                << file << " in res/assets is stale: run tools/pack_master.sh";
            EXPECT_EQ(readBytes(out + "/dev/resource/" + file), readBytes(kResource + file)) << file;
        }
    }
}

// One edit to one source file, and a piece of the message the packer must print for it.
struct BrokenSource {
    std::string file, from, to, expected;
};

// An area row may come before its stages and its background: a note, and the pack goes on.
TEST_F(Packer, AnAreaWithoutStagesMayLackItsBackground) {
    // Area 11 is new and no stage uses it, so its missing picture only earns a note. The last
    // refusal case below gives area 4, which has stages, the same "none" background and must fail.
    std::ofstream(m_root + "/assets/master/area.tsv", std::ios::app) << "11\tnone\t3\t10\t20\t30\n";
    ASSERT_EQ(pack(m_root + "/out"), 0) << log();
    EXPECT_NE(log().find("note: area 11: res/images/BG_none.jpg does not exist yet"), std::string::npos) << log();
}

TEST_F(Packer, RefusesBrokenSourcesNamingTheCellAndWritesNothing) {
    // Each edit breaks one rule and leaves the rest valid. In the stage range case the cells 4, 9,
    // 16, 0 are targetId, stageTop, stageEnd and charaId, so 17 reaches one stage past the
    // existing ones.
    const std::vector<BrokenSource> cases = {
        {"character.tsv", "\t01_02\t1\t3\t1", "\t01_02\tone\t3\t1", "assets/master/character.tsv:8: column \"materialId\""},
        {"gacha.tsv", "1\t1\t40", "1\t99\t40", "column \"characterId\": no character row with id 99"},
        {"word.tsv", "\tmonthText\t", "\tmonthTxt\t", "missing key(s) monthText"},
        {"jammer_serif.tsv", "10\t6\t1", "10\t6\t9", "column \"serifId\": no serif row with id 9"},
        {"ranking_present.tsv", "\theart\t50\t", "\thearts\t50\t", "column \"heart_or_chara\""},
        {"area.tsv", "2\t02\t", "1\t02\t", "column \"id\": 1 already used"},
        {"banner.tsv", "3\thttps", "4\thttps", "no banner_image row with id 4"},
        // Two events at once: the second would never run whole.
        {"ranking.tsv", "2027-04-01 00:00:00\t2099", "2027-03-01 00:00:00\t2099", "the term overlaps ranking 1"},
        // Every event's stage range, not only the first one's.
        {"ranking.tsv", "\t4\t9\t16\t0\t", "\t4\t9\t17\t0\t", "no event stage 17 in assets/stages/event"},
        // A background a stage plays on must exist.
        {"area.tsv", "4\t04\t4", "4\tnone\t4", "res/images/BG_none.jpg does not exist"},
    };
    // The framework has already called SetUp for the first case; later cases rebuild the tree by
    // hand, or their edits would pile up and an earlier fault could cause the refusal.
    bool first = true;
    for (const BrokenSource& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.to);
        // A fresh copy of the sources for every case.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        replaceInSource(c.file, c.from, c.to);
        std::string out = m_root + "/out";
        EXPECT_NE(pack(out), 0);
        EXPECT_NE(log().find(c.expected), std::string::npos) << log();
        // The output folder itself must not exist, so the packer has to finish its checks before
        // creating anything. The log lies outside that folder and does not disturb this.
        EXPECT_FALSE(fs::exists(out)) << "a refused pack wrote files";
    }
}

}  // namespace
