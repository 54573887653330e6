// The bundled master document with one fault put in: a dangling reference, a map that cannot be
// won, a value of the wrong type. Each is refused whole through the real parser, with one line
// naming the table and the row; the untouched bundle and the "none" conventions still import.
#include <fstream>
#include <functional>
#include <sstream>

#include "DataTestSupport.h"
#include "data/ParseCenter.h"
#include "data/tables/TableCatalogue.h"

namespace datatest {
namespace {

// Loads the committed master document, puts one fault into a fresh copy and hands the text to the
// real ParseCenter, which must refuse it and log a line naming the table and row. Document finds
// cells by column name and row id, so the cases do not depend on key numbers. MasterDocumentChecks
// supplies the tables and the captured log, which each loop clears before parsing. The unedited
// bundle has to parse as well, otherwise a refusal would prove nothing about the fault.
picojson::object bundledDocument() {
    std::ifstream in(std::string(PELTO_SOURCE_DIR) + "/res/assets/prd/resource/game-master.json.encrypted",
                     std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // The key is written out here, not read from the settings; if it changes there, it has to
    // change here too, or the parse below fails.
    for (char& c : text) c = static_cast<char>(c ^ 0x5A);  // scramble_key of res/settings.conf
    picojson::value document;
    EXPECT_EQ(picojson::parse(document, text), "");
    return document.get<picojson::object>();
}

// Edits one master document in place, by table, column name and row id.
class Document {
public:
    // Every Document loads the bundle anew, so an edit in one case cannot leak into the next.
    Document() : m_root(bundledDocument()) {}
    // Returns a reference into m_root, so changes made through it end up in text(). The name must
    // be one of the document's tables.
    picojson::array& table(const std::string& name) {
        return m_root["gameMaster"].get<picojson::object>()[name].get<picojson::array>();
    }
    // Searches the structure element backwards, from column name to cell key: "materialId" is the
    // sixth character column, so the result is "key_5". The "num" entry is a number and is passed
    // over by the text test.
    std::string key(const std::string& name, const std::string& column) {
        picojson::object& names = table(name)[0].get<picojson::object>();
        for (auto& [k, v] : names)
            if (v.is<std::string>() && v.get<std::string>() == column) return k;
        ADD_FAILURE() << name << " has no column " << column;
        return "";
    }
    // Finds a record by the number in key_0. The two structure elements hold texts there, so the
    // test for a double skips them.
    picojson::object& row(const std::string& name, double id) {
        for (auto& record : table(name))
            if (record.contains("key_0") && record.get("key_0").is<double>() && record.get("key_0").get<double>() == id)
                return record.get<picojson::object>();
        ADD_FAILURE() << name << " has no row " << id;
        // The function returns a reference, so the fallback has to outlive the call. The failure
        // is already recorded by then.
        static picojson::object none;
        return none;
    }
    // Takes any JSON value, whatever the column's type, which is how the cases put a text into a
    // number column.
    void set(const std::string& name, double id, const std::string& column, picojson::value value) {
        row(name, id)[key(name, column)] = std::move(value);
    }
    // Drops the record and leaves the structure elements, whose key_0 is a text. An id without a
    // record removes nothing.
    void remove(const std::string& name, double id) {
        picojson::array& rows = table(name);
        std::erase_if(rows, [id](const picojson::value& r) {
            return r.contains("key_0") && r.get("key_0").is<double>() && r.get("key_0").get<double>() == id;
        });
    }
    // The map text of a tiled row, edited by replacing its first `from` with `to`.
    void editMap(const std::string& name, double id, const std::string& from, const std::string& to) {
        // A reference to the stored text, so the replacement below changes the document itself.
        std::string& tmx = row(name, id)[key(name, "tmx")].get<std::string>();
        size_t at = tmx.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        tmx.replace(at, from.size(), to);
    }
    // Serialises to plain JSON: the scrambling belongs to the file on disk, and dataParse receives
    // readable text.
    std::string text() const { return picojson::value(m_root).serialize(); }

private:
    picojson::object m_root;
};

picojson::value number(double v) { return picojson::value(v); }
picojson::value text(const std::string& v) { return picojson::value(v); }

// Adds the tables and the registered kinds to DataTest. The base SetUp runs first, and both steps
// are done before a test parses anything.
class MasterDocumentChecks : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
    }
    // Uses a new ParseCenter for each document, so nothing from an earlier parse remains in it. A
    // refusal must also leave `parsed` empty, which is checked here once for all callers.
    bool parse(const Document& document) {
        ParseCenter parser(ParseCenter::kMaster);
        bool ok = parser.dataParse(document.text());
        // Nothing is handed on to be stored.
        if (!ok) {
            EXPECT_TRUE(parser.parsed.empty());
        }
        return ok;
    }
    // Joins the captured lines for failure messages, without separators.
    std::string log() const {
        std::string all;
        for (const auto& line : m_log.lines()) all += line;
        return all;
    }
};

TEST_F(MasterDocumentChecks, TheBundleAndItsNoneConventionsImport) {
    // The same object is parsed twice, first as bundled and then with one cell changed.
    Document document;
    // A base character has materialId 0, a heart prize charaId 0, an event girl no id.
    ASSERT_EQ(document.row("character", 1)[document.key("character", "materialId")].get<double>(), 0);
    // The 0 asserted above makes sure the bundle really contains the "none" convention; without it
    // this parse would not exercise the exception.
    EXPECT_TRUE(parse(document)) << log();
    // A whole number written as a text is still a whole number.
    document.set("stage", 3, "heart", text("2"));
    EXPECT_TRUE(parse(document)) << log();
}

TEST_F(MasterDocumentChecks, EachDanglingReferenceRefusesTheDocumentNamingItsRow) {
    // Faults between tables. Pointing character 1, which normally ends the chain with 0, at
    // character 2 closes a loop back to 1; character 7 pointing at itself is the shortest loop.
    // The two picture cases differ: one text is no Base64, the other decodes but is no picture,
    // and both give the same message.
    struct Case {
        const char* what;
        // Receives the case's own Document. The map edits insert text in front of the present
        // value, so girl 3 becomes 993 and "macho" becomes "H9macho", which is why those appear in
        // the expected lines.
        std::function<void(Document&)> breakIt;
        // Expected text after the "master document: " prefix, which the loop adds.
        const char* line;
    } cases[] = {
        {"gacha to character 99", [](Document& d) { d.set("gacha", 2, "characterId", number(99)); },
         "\"gacha\" row id 2: characterId 99 is no \"character\" row"},
        {"evolution from character 99", [](Document& d) { d.set("character", 5, "materialId", number(99)); },
         "\"character\" row id 5: materialId 99 is no \"character\" row"},
        {"evolution loop", [](Document& d) { d.set("character", 1, "materialId", number(2)); },
         "\"character\" row id 1: its materialId chain comes back to itself"},
        {"character its own material", [](Document& d) { d.set("character", 7, "materialId", number(7)); },
         "\"character\" row id 7: its materialId chain comes back to itself"},
        {"stage without its map", [](Document& d) { d.remove("tiled", 5); },
         "\"stage\" row id 5: it has no map in \"tiled\""},
        {"stage with an empty map", [](Document& d) { d.set("tiled", 6, "tmx", text("")); },
         "\"stage\" row id 6: it has no map in \"tiled\""},
        {"event stage without its map", [](Document& d) { d.remove("tiled_event", 2); },
         "\"stage_event\" row id 2: it has no map in \"tiled_event\""},
        {"banner without its picture", [](Document& d) { d.remove("banner_image", 2); },
         "\"banner\" row id 2: it has no \"banner_image\" row of its id"},
        {"picture that is no Base64", [](Document& d) { d.set("banner_image", 1, "image", text("not base64!")); },
         "\"banner_image\" row id 1: its image is no Base64 PNG or JPEG picture"},
        {"Base64 that is no picture", [](Document& d) { d.set("banner_image", 3, "image", text("aGVsbG8gd29ybGQ=")); },
         "\"banner_image\" row id 3: its image is no Base64 PNG or JPEG picture"},
        {"prize of ranking 7", [](Document& d) { d.set("ranking_present", 2, "ranking_id", number(7)); },
         "\"ranking_present\" row id 2: ranking_id 7 is no \"ranking\" row"},
        {"loop reward of ranking 7", [](Document& d) { d.set("ranking_loop_reward", 3, "ranking_id", number(7)); },
         "\"ranking_loop_reward\" row id 3: ranking_id 7 is no \"ranking\" row"},
        {"character prize 99", [](Document& d) { d.set("ranking_present", 1, "charaId", number(99)); },
         "\"ranking_present\" row id 1: charaId 99 is no \"character\" row"},
        {"map girl 99", [](Document& d) { d.editMap("tiled", 3, "name=\"id\" type=\"int\" value=\"", "name=\"id\" type=\"int\" value=\"99"); },
         "\"tiled\" row id 3: stage 3: object 2 is girl 993, no \"girl\" row"},
        {"map obstacle H9", [](Document& d) { d.editMap("tiled", 2, "name=\"obsType\" value=\"", "name=\"obsType\" value=\"H9"); },
         "\"tiled\" row id 2: stage 2: object 2 has the obsType \"H9macho\", no \"jammer\" key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        c.breakIt(document);
        // Cleared after the edit and before the parse, so a line from the previous case cannot
        // satisfy the checks below.
        m_log.clear();
        EXPECT_FALSE(parse(document));
        EXPECT_TRUE(m_log.contains(std::string("master document: ") + c.line)) << log();
        // One bad row refuses the whole document; the other tables are not imported either.
        EXPECT_TRUE(m_log.contains("; nothing imported")) << log();
    }
}

// These maps are well-formed but lack something a stage needs. The type names are case-sensitive,
// so "girl" does not count as "Girl".
TEST_F(MasterDocumentChecks, AMapThatCannotBeWonRefusesTheDocumentWithItsStage) {
    struct Case {
        const char* what;
        const char* table;
        double id;
        const char* from;
        const char* to;
        // Matched as part of a log line. A player whose arrow count is 0 is reported like a
        // missing one, so the arrows case expects "it has no player".
        const char* line;
    } cases[] = {
        {"its only girl mistyped", "tiled", 3, "type=\"Girl\"", "type=\"girl\"", "stage 3: it has no girl"},
        {"no player", "tiled", 4, "type=\"Player\"", "type=\"Star\"", "stage 4: it has no player"},
        {"no arrows", "tiled", 13, "name=\"arrow\" type=\"int\" value=\"2\"", "name=\"arrow\" type=\"int\" value=\"0\"",
         "stage 13: it has no player"},
        {"event map with no girl", "tiled_event", 1, "type=\"Girl\"", "type=\"Lady\"", "\"tiled_event\" row id 1: stage 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        std::string from = c.from;
        // Every girl of the map, not just the first.
        for (int i = 0; i < 8; ++i) {
            std::string tmx = document.row(c.table, c.id)[document.key(c.table, "tmx")].get<std::string>();
            // editMap changes one occurrence per call, so the loop repeats until none is left; a
            // map with three girls takes three rounds. The limit of eight bounds the loop.
            if (tmx.find(from) == std::string::npos) break;
            document.editMap(c.table, c.id, from, c.to);
        }
        m_log.clear();
        EXPECT_FALSE(parse(document));
        EXPECT_TRUE(m_log.contains(c.line)) << log();
    }
}

// Type faults are found per cell and reported by record number and column, not by row id.
TEST_F(MasterDocumentChecks, AValueOfTheWrongTypeIsRefusedNotCoerced) {
    struct Case {
        const char* what;
        const char* table;
        double id;
        const char* column;
        picojson::value value;
        // Records count from 0 after the two structure elements, so the row with id 2 in "stage"
        // is record 1.
        const char* line;
    } cases[] = {
        {"a text in an INTEGER", "gacha", 1, "probability", text("abc"), "\"gacha\" record 0, column \"probability\""},
        {"1e300 in an INTEGER", "stage", 2, "heart", number(1e300), "\"stage\" record 1, column \"heart\""},
        {"1.5 in an INTEGER", "area", 1, "red", number(1.5), "\"area\" record 0, column \"red\""},
        {"an empty text in an INTEGER", "girl", 1, "heart", text(""), "\"girl\" record 0, column \"heart\""},
        {"a text in a REAL", "parameter", 1, "value", text("five"), "\"parameter\" record 0, column \"value\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        // Replaces a single cell. 1e300 is whole but far beyond a 64-bit integer, 1.5 has a
        // fraction, and an empty text must not pass for 0.
        document.set(c.table, c.id, c.column, c.value);
        m_log.clear();
        EXPECT_FALSE(parse(document));
        EXPECT_TRUE(m_log.contains(c.line)) << log();
    }
}

}  // namespace
}  // namespace datatest
