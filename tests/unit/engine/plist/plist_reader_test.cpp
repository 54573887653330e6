// Property lists: every element kind, both DOCTYPEs, integer vs real, and refusal of broken input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/plist/PlistReader.h"
#include "support/LogCapture.h"

using engine::PlistReader;
using testsupport::LogCapture;
using engine::Value;

namespace {
// Ends in a slash, so the tests append bare file names to it.
const std::string kDir = std::string(PELTO_FIXTURES) + "/plist/";

// Puts one object inside a complete document, so a case built with it can fail only through that
// object. An empty argument gives a plist element with nothing in it.
std::string wrap(const std::string& object) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
           object + "</plist>\n";
}
}  // namespace

TEST(PlistReader, ReadsEveryElementKind) {
    // Set up before the read so that the last check can show that a good file logs nothing.
    LogCapture log{LogCapture::Echo::kQuiet};
    Value root = PlistReader::readFile(kDir + "all_types.plist");
    ASSERT_TRUE(root.isMap());
    EXPECT_EQ(root["name"].asString(), "  Pelto & 弓 ");
    EXPECT_EQ(root["count"].getType(), Value::Type::Integer);
    EXPECT_EQ(root["count"].asInt(), -42);
    // Beyond a double's precision: integers are kept as 64-bit integers.
    EXPECT_EQ(root["big"].asInt64(), 9007199254740993);
    EXPECT_DOUBLE_EQ(root["ratio"].asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(root["limit"].asDouble(), 1e6);
    // The type is checked rather than the number, since the numeric getters read both kinds and
    // would hide a real stored as an integer.
    EXPECT_EQ(root["whole"].getType(), Value::Type::Real);
    EXPECT_EQ(root["on"], Value(true));
    EXPECT_EQ(root["off"], Value(false));
    EXPECT_EQ(root["when"].asDate().text, "2024-02-29T12:34:56Z");
    // Seconds since 1970 in UTC: 1709164800 for midnight of 29 February 2024, plus 45296 for
    // 12:34:56.
    EXPECT_EQ(root["when"].asDate().seconds, 1709210096);
    // The two iterators come from separate asData calls, so this relies on both calls referring to
    // the same stored bytes.
    const std::string blob(root["blob"].asData().begin(), root["blob"].asData().end());
    EXPECT_EQ(blob, "Pelto");
    // An empty container keeps its kind and is not null, which is the result kept for refused
    // input.
    EXPECT_TRUE(root["nothing"].isMap());
    EXPECT_EQ(root["nothing"].size(), 0u);
    EXPECT_TRUE(root["none"].isVector());
    EXPECT_EQ(root["none"].size(), 0u);
    EXPECT_EQ(root["list"].size(), 4u);
    EXPECT_EQ(root["list"][0].asInt(), 1);
    EXPECT_EQ(root["list"][1].asString(), "two");
    EXPECT_DOUBLE_EQ(root["list"][2][0].asDouble(), -3.5);
    EXPECT_TRUE(root["list"][3]["deep"].asBool());
    EXPECT_EQ(root["cdata"].asString(), "a <b> c");
    EXPECT_TRUE(root["empty"].isString());
    EXPECT_EQ(root["empty"].asString(), "");
    // Text that is only whitespace is kept as written, in strings and, as the next check shows, in
    // keys.
    EXPECT_EQ(root["blank"].asString(), " \n ");
    EXPECT_EQ(root[" "].asString(), "blank key");
    EXPECT_TRUE(log.lines().empty());
}

TEST(PlistReader, KeepsKeysInFileOrder) {
    Value root = PlistReader::readFile(kDir + "all_types.plist");
    ASSERT_TRUE(root.isMap());
    std::vector<std::string> keys;
    for (const auto& entry : root.asMap()) keys.push_back(entry.first);
    // The 17 keys read in the test above plus "zeta" and "alpha". Those two stand at the ends
    // against alphabetical order, so a map that sorted its keys would fail here.
    ASSERT_EQ(keys.size(), 19u);
    EXPECT_EQ(keys.front(), "zeta");
    EXPECT_EQ(keys[1], "name");
    EXPECT_EQ(keys.back(), "alpha");
}

TEST(PlistReader, AcceptsTheOlderDoctype) {
    Value root = PlistReader::readFile(kDir + "old_doctype.plist");
    ASSERT_TRUE(root.isVector());
    EXPECT_EQ(root[0].asString(), "old");
    EXPECT_EQ(root[1].asInt(), 7);
}

TEST(PlistReader, FindsFilesThroughTheSearchPaths) {
    auto& files = engine::FileUtils::getInstance();
    // A copy of the paths. FileUtils is one shared instance, so the added path has to be taken out
    // again before other tests look up files.
    auto saved = files.getSearchPaths();
    files.addSearchPath(std::string(PELTO_FIXTURES), true);
    engine::ValueMap body = PlistReader::readDictFile("plist/body.plist");
    files.setSearchPaths(saved);
    EXPECT_EQ(body["metadata"]["format"].asInt(), 1);
    const Value& star = body["bodies"]["Star"];
    // The reader leaves the braces and numbers as plain text; splitting them into a point is up to
    // the caller.
    EXPECT_EQ(star["anchorpoint"].asString(), "{ 0.5,0.5 }");
    EXPECT_FALSE(star["is_dynamic"].asBool());
    EXPECT_FLOAT_EQ(star["velocity_limit"].asFloat(), 1e6f);
    // Written as <integer> here, as <real> elsewhere: the getter reads both.
    EXPECT_FLOAT_EQ(star["fixtures"][0]["density"].asFloat(), 2.0f);
    EXPECT_FLOAT_EQ(star["fixtures"][0]["circle"]["radius"].asFloat(), 31.5f);
}

TEST(PlistReader, NumbersKeepTheirWrittenKind) {
    struct Case {
        const char* xml;
        Value::Type type;
        int64_t asInt;
        double asDouble;
    };
    // The written text can override the tag: "3.0" inside an integer element becomes a Real.
    // Reading a real as an integer cuts towards zero, so -7.9 gives -7 and not -8, and 0.25 gives
    // 0.
    const Case cases[] = {
        {"<integer>7</integer>", Value::Type::Integer, 7, 7},
        {"<integer> +12 </integer>", Value::Type::Integer, 12, 12},
        {"<integer>-9223372036854775808</integer>", Value::Type::Integer, INT64_MIN, -9223372036854775808.0},
        {"<integer>3.0</integer>", Value::Type::Real, 3, 3},
        {"<real>7.9</real>", Value::Type::Real, 7, 7.9},
        {"<real>-7.9</real>", Value::Type::Real, -7, -7.9},
        {"<real>1e+6</real>", Value::Type::Real, 1000000, 1e6},
        {"<real>2.5E-1</real>", Value::Type::Real, 0, 0.25},
        {"<real>\n\t5\n</real>", Value::Type::Real, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Value v = PlistReader::readString(wrap(c.xml));
        EXPECT_EQ(v.getType(), c.type);
        EXPECT_EQ(v.asInt64(), c.asInt);
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble);
    }
}

TEST(PlistReader, BrokenInputGivesNullAndOneLogLine) {
    // Some cases are well-formed XML with a bad value: 99999999999999999999 is above the 64-bit
    // maximum of 9223372036854775807, 2023 has no 29 February, and 1e999 overflows a double. In
    // the last one a single base64 character carries 6 bits, too few for a byte, and that fault
    // three containers down still makes the whole result null.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"><dict><key>a</key><string>x</string>",
        "<?xml version=\"1.0\"?><dict><key>a</key><true/></dict>",
        wrap(""),
        wrap("<float>1</float>"),
        wrap("<dict><key>a</key></dict>"),
        wrap("<dict><key>a</key><key>b</key><true/></dict>"),
        wrap("<dict><string>no key</string></dict>"),
        wrap("<array><integer>twelve</integer></array>"),
        wrap("<integer>99999999999999999999</integer>"),
        wrap("<integer></integer>"),
        wrap("<real>1,5</real>"),
        wrap("<real>nan</real>"),
        wrap("<real>1e999</real>"),
        wrap("<date>2023-02-29T00:00:00Z</date>"),
        wrap("<date>2024-01-01 00:00:00</date>"),
        wrap("<data>UGVs*dG8=</data>"),
        wrap("<dict><key>deep</key><array><dict><key>x</key><data>Q</data></dict></array></dict>"),
    };
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    // Well-formed nesting deep enough to exhaust the stack of a naive recursive reader.
    std::string deep;
    // Every tag is closed, so only the depth can be the reason for refusal.
    for (int i = 0; i < 20000; ++i) deep += "<array>";
    for (int i = 0; i < 20000; ++i) deep += "</array>";
    all.push_back(wrap(deep));
    for (const auto& text : all) {
        // The nested case is about 300,000 characters long; the cut keeps a failure message
        // readable.
        SCOPED_TRACE(text.substr(0, 200));
        // A new capture for each case, so the count of one below belongs to this text alone.
        LogCapture log{LogCapture::Echo::kQuiet};
        Value v = PlistReader::readString(text, "case.plist");
        EXPECT_TRUE(v.isNull());
        // ASSERT rather than EXPECT because the next check indexes the first line; a failure here
        // also ends the test before the remaining cases.
        ASSERT_EQ(log.lines().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the line begins with the prefix, including the name passed to readString.
        EXPECT_EQ(log.lines()[0].rfind("plist: case.plist: ", 0), 0u) << log.lines()[0];
    }
}

TEST(PlistReader, TruncatedOrMissingFilesGiveNullAndOneLogLine) {
    for (const char* name : {"truncated.plist", "no_such_file.plist"}) {
        LogCapture log{LogCapture::Echo::kQuiet};
        EXPECT_TRUE(PlistReader::readFile(kDir + name).isNull()) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        // The name must appear in the message, as a null result alone does not say which file
        // failed.
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
}

TEST(PlistReader, DictReaderRefusesOtherRoots) {
    LogCapture log{LogCapture::Echo::kQuiet};
    // The file is valid but its root is an array. The empty map looks the same as one read from an
    // empty dict, so the log line naming the array is what tells them apart.
    EXPECT_TRUE(PlistReader::readDictFile(kDir + "old_doctype.plist").empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("array"), std::string::npos) << log.lines()[0];
}
