// TMX maps: object layers with offsets, shapes, typed properties, Tiled 1.8 and 1.9 writers, refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"
#include "support/LogCapture.h"

using engine::TMXMapInfo;
using testsupport::LogCapture;
using engine::TMXObjectGroup;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {
// Checks what TMXMapInfo makes of TMX files and text. The HandMap tests load one map afresh each
// time and look at its layers, points, properties and positions; the tests after them compare a
// second file with it, try newer syntax and feed in broken text. Each object is a ValueMap in
// which Tiled's attributes and the custom properties share one set of keys, so several checks
// settle which of the two a key means. A refused map comes back empty with one log line, which is
// why log captures stand right before the loads.
const std::string kDir = std::string(PELTO_FIXTURES) + "/tmx/";

// A file that cannot be opened gives an empty string and no error, so a caller that depends on the
// text has to check it.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The object with that Tiled id, so a test reads like the map it looks at.
const ValueMap& objectWithId(const TMXObjectGroup& group, int id) {
    for (const auto& o : group.getObjects()) {
        if (o["objectId"].asInt() == id) return o.asMap();
    }
    // Static, so the reference returned stays valid after the call.
    static const ValueMap kNone;
    // ADD_FAILURE fails the test but lets it run on; the fatal macros cannot be used in a function
    // that returns a value. The caller then goes on with an empty map.
    ADD_FAILURE() << "no object " << id;
    return kNone;
}

// walls and objects point at groups that belong to map, so a test must not assign to map while it
// uses them. The fatal checks in SetUp keep a test body from running when the load failed, so the
// bodies use both pointers without checking them.
struct HandMap : ::testing::Test {
    TMXMapInfo map;
    const TMXObjectGroup* walls = nullptr;
    const TMXObjectGroup* objects = nullptr;
    void SetUp() override {
        // Must stand before the load to catch its lines; a good map logs nothing. It ends with
        // SetUp, so lines logged by a test body are not caught here.
        LogCapture log{LogCapture::Echo::kQuiet};
        map = TMXMapInfo::createWithFile(kDir + "stage_hand.tmx");
        EXPECT_TRUE(log.lines().empty());
        ASSERT_TRUE(map.isValid());
        walls = map.getObjectGroup("aPolygonLayer");
        objects = map.getObjectGroup("aObjectLayer");
        ASSERT_NE(walls, nullptr);
        ASSERT_NE(objects, nullptr);
    }
};
}  // namespace

TEST_F(HandMap, MapSizeAndLayers) {
    EXPECT_EQ(map.getMapSize(), engine::Size(30, 48));
    EXPECT_EQ(map.getTileSize(), engine::Size(32, 32));
    // 48 rows of 32 pixels; the y flips further down start from this 1536.
    EXPECT_FLOAT_EQ(map.getMapHeightInPixels(), 1536);
    EXPECT_EQ(map.getOrientation(), "orthogonal");
    EXPECT_EQ(map.getProperties()["title"].asString(), "はじめの一歩");
    // The tile layer and tileset are skipped, object layers kept in document order.
    ASSERT_EQ(map.getObjectGroups().size(), 3u);
    EXPECT_EQ(map.getObjectGroups()[0].getGroupName(), "aPolygonLayer");
    EXPECT_EQ(map.getObjectGroups()[2].getGroupName(), "nested");
    // Kept as written, with y down; the minus sign matters once positions are flipped.
    EXPECT_EQ(walls->getPositionOffset(), Vec2(8, -16));
    EXPECT_EQ(objects->getPositionOffset(), Vec2(0, 0));
    // A layer inside a group layer carries both offsets.
    EXPECT_EQ(map.getObjectGroup("nested")->getPositionOffset(), Vec2(11, 22));
    // An unknown layer name gives a null pointer, not an empty group.
    EXPECT_EQ(map.getObjectGroup("missing"), nullptr);
}

TEST_F(HandMap, PolygonPointsAreRelativeAndMayHaveDecimals) {
    const ValueMap& wall = objectWithId(*walls, 1);
    EXPECT_DOUBLE_EQ(wall["x"].asDouble(), 64);
    EXPECT_DOUBLE_EQ(wall["y"].asDouble(), 320);
    // Points are offsets from the object's own x and y: point 1, at 128, stands at 64 + 128 = 192
    // in the layer.
    const Value& points = wall["points"];
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[1]["x"].asDouble(), 128);
    EXPECT_DOUBLE_EQ(points[2]["y"].asDouble(), 32.5);
    // Reading the same 32.5 as an integer loses the half.
    EXPECT_EQ(points[2]["y"].asInt(), 32);
    EXPECT_DOUBLE_EQ(points[3]["y"].asDouble(), 32);
    // Spread over lines with doubled spaces, as hand edits leave it.
    const Value& marker = objectWithId(*walls, 2)["points"];
    ASSERT_EQ(marker.size(), 3u);
    EXPECT_DOUBLE_EQ(marker[2]["x"].asDouble(), 10);
    // Two points are enough for a line, and a coordinate may be negative.
    const Value& line = objectWithId(*walls, 3)["points"];
    ASSERT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line[1]["y"].asDouble(), -20.25);
    EXPECT_FALSE(objectWithId(*objects, 8).contains("points"));  // an ellipse
}

TEST_F(HandMap, PropertiesKeepTheirDeclaredTypes) {
    const ValueMap& wall = objectWithId(*walls, 1);
    // Compared as whole Values, because asInt and asDouble would convert first and could hide a
    // wrong type.
    EXPECT_EQ(wall["before"], Value(1));
    EXPECT_EQ(wall["event"], Value(2));
    EXPECT_EQ(wall["loop"], Value(true));
    EXPECT_EQ(wall["isMesh"], Value(false));
    EXPECT_EQ(wall["back"], Value(1.5));
    EXPECT_EQ(objectWithId(*walls, 2)["after"], Value(1));
    const ValueMap& toggle = objectWithId(*objects, 7);
    EXPECT_EQ(toggle["limit"], Value(4.5));
    EXPECT_EQ(toggle["trigger"], Value(2));
    // A colour stays text, alpha digits included; nothing turns it into a colour type.
    EXPECT_EQ(toggle["tint"], Value("#ff336699"));
    EXPECT_EQ(toggle["sound"], Value("switch.mp3"));
    EXPECT_EQ(toggle["target"], Value(5));
    const ValueMap& obstacle = objectWithId(*objects, 6);
    EXPECT_EQ(obstacle["obsType"], Value("H1"));
    // The line break inside a property must survive the parsing.
    EXPECT_EQ(obstacle["note"], Value("line one\nline two"));
}

TEST_F(HandMap, ObjectAttributes) {
    const ValueMap& player = objects->getObjects()[0].asMap();
    EXPECT_EQ(player["name"], Value("hero"));
    EXPECT_EQ(player["type"], Value("Player"));
    EXPECT_EQ(player["objectId"], Value(4));
    EXPECT_FALSE(player.contains("id"));  // no "id" property: Tiled's number is not taken for one
    EXPECT_DOUBLE_EQ(player["width"].asDouble(), 32);
    EXPECT_EQ(player["arrow"].asInt(), 7);
    // Looking up by name finds the same object that stands first in the list.
    EXPECT_EQ(objects->getObject("hero")["arrow"].asInt(), 7);
    // An unknown object name gives a null Value, where an unknown layer gives a null pointer.
    EXPECT_TRUE(objects->getObject("nobody").isNull());
    const ValueMap& obstacle = objectWithId(*objects, 6);
    EXPECT_DOUBLE_EQ(obstacle["x"].asDouble(), 300.5);
    EXPECT_DOUBLE_EQ(obstacle["y"].asDouble(), 700.25);
    EXPECT_DOUBLE_EQ(obstacle["rotation"].asDouble(), 90);
    // No width or height written: they read as 0, as Tiled means.
    EXPECT_TRUE(objectWithId(*walls, 1)["height"].isNumber());
    EXPECT_DOUBLE_EQ(objectWithId(*walls, 1)["height"].asDouble(), 0);
    EXPECT_EQ(objectWithId(*walls, 1)["type"], Value(""));
}

TEST_F(HandMap, CustomPropertyWinsOverTheObjectId) {
    // The girl at Tiled id 5 names girl record 3.
    const ValueMap& girl = objects->getObjects()[1].asMap();
    EXPECT_EQ(girl["type"], Value("Girl"));
    // The custom "id" and Tiled's own number live side by side under different keys; code that
    // wants Tiled's number has to read "objectId".
    EXPECT_EQ(girl["id"], Value(3));
    EXPECT_EQ(girl["objectId"], Value(5));
    EXPECT_EQ(girl["kareshi"], Value(true));
}

TEST_F(HandMap, PositionsFlipAboutTheMapHeight) {
    // Raw values stay as Tiled wrote them (y down)...
    const ValueMap& player = objectWithId(*objects, 4);
    EXPECT_DOUBLE_EQ(player["y"].asDouble(), 1408);
    // ...and the flip gives the bottom-left corner with y up: 1536 − 1408 − 0 − 32.
    EXPECT_EQ(map.getObjectPositionYUp(player, *objects), Vec2(448, 96));
    // Layer offsets apply: 64 + 8, 1536 − 320 − (−16) − 0.
    EXPECT_EQ(map.getObjectPositionYUp(objectWithId(*walls, 1), *walls), Vec2(72, 1232));
    const TMXObjectGroup& nested = *map.getObjectGroup("nested");
    // The offsets of group and layer, 11 and 22 in all, are both applied: x is 5 + 11, and y is
    // 1536 − 22 − 6, the 6 being the object's y and height together.
    EXPECT_EQ(map.getObjectPositionYUp(nested.getObjects()[0].asMap(), nested), Vec2(16, 1508));
}

TEST(TMXMapInfo, MapResavedByTiledLoadsTheSame) {
    TMXMapInfo hand = TMXMapInfo::createWithFile(kDir + "stage_hand.tmx");
    TMXMapInfo tiled = TMXMapInfo::createWithFile(kDir + "stage_tiled18.tmx");
    // Two maps that both failed to load would be equally empty and pass the comparisons, so both
    // must be valid first.
    ASSERT_TRUE(hand.isValid());
    ASSERT_TRUE(tiled.isValid());
    EXPECT_EQ(tiled.getMapSize(), hand.getMapSize());
    EXPECT_EQ(tiled.getTileSize(), hand.getTileSize());
    EXPECT_EQ(tiled.getProperties(), hand.getProperties());
    // Fatal, as the loop indexes both lists with one counter; the object count below is fatal for
    // the same reason.
    ASSERT_EQ(tiled.getObjectGroups().size(), hand.getObjectGroups().size());
    for (size_t g = 0; g < hand.getObjectGroups().size(); ++g) {
        const auto& a = hand.getObjectGroups()[g];
        const auto& b = tiled.getObjectGroups()[g];
        EXPECT_EQ(b.getGroupName(), a.getGroupName());
        EXPECT_EQ(b.getPositionOffset(), a.getPositionOffset());
        ASSERT_EQ(b.getObjects().size(), a.getObjects().size());
        for (size_t i = 0; i < a.getObjects().size(); ++i) {
            // Tiled sorts properties by name, so compare entry by entry rather than in order.
            const ValueMap& mine = a.getObjects()[i].asMap();
            const ValueMap& theirs = b.getObjects()[i].asMap();
            // Equal sizes, plus every key of the one found with an equal value in the other, mean
            // that neither has an entry too many.
            EXPECT_EQ(theirs.size(), mine.size()) << a.getGroupName() << " #" << i;
            for (const auto& [key, value] : mine) {
                EXPECT_EQ(theirs[key], value) << a.getGroupName() << " #" << i << " " << key;
            }
        }
    }
}

TEST(TMXMapInfo, ClassOfTiled19IsReadAsType) {
    TMXMapInfo map = TMXMapInfo::createWithFile(kDir + "class_19.tmx");
    ASSERT_TRUE(map.isValid());
    const TMXObjectGroup* layer = map.getObjectGroup("aObjectLayer");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getObjects().size(), 3u);
    EXPECT_EQ(layer->getObjects()[0]["type"], Value("Girl"));
    EXPECT_EQ(layer->getObjects()[1]["type"], Value("Star"));  // "type" beats "class" when both are written
    // The attribute is stored under "type" alone, so readers need to know one key for both ways of
    // writing it.
    EXPECT_FALSE(layer->getObjects()[0].asMap().contains("class"));
    // A property that has members of its own arrives as a nested map, and the members keep their
    // types too.
    const Value& swim = layer->getObjects()[2]["swim"];
    ASSERT_TRUE(swim.isMap());
    EXPECT_EQ(swim["speed"], Value(2.5));
    EXPECT_EQ(swim["path"], Value("zigzag"));
}

TEST(TMXMapInfo, TemplatesAreIgnoredWithALogLine) {
    LogCapture log{LogCapture::Echo::kQuiet};
    TMXMapInfo map = TMXMapInfo::createWithFile(kDir + "template.tmx");
    // A reference to a template does not refuse the whole map.
    ASSERT_TRUE(map.isValid());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("girl.tx"), std::string::npos) << log.lines()[0];
    const auto& objects = map.getObjectGroup("aObjectLayer")->getObjects();
    // The object that names the template stays in the list with whatever its own element says.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["id"], Value(9));  // its own property still applies
    EXPECT_DOUBLE_EQ(objects[0]["x"].asDouble(), 32);
    EXPECT_EQ(objects[1]["type"], Value("Star"));
}

TEST(TMXMapInfo, ReadsTextAndSearchPaths) {
    TMXMapInfo fromText = TMXMapInfo::createWithXML(readText(kDir + "stage_hand.tmx"));
    ASSERT_TRUE(fromText.isValid());
    EXPECT_EQ(fromText.getObjectGroup("aObjectLayer")->getObjects().size(), 5u);
    auto& files = engine::FileUtils::getInstance();
    // A copy: the search paths belong to a shared instance, and later tests must find them
    // unchanged.
    auto saved = files.getSearchPaths();
    files.addSearchPath(std::string(PELTO_FIXTURES), true);
    TMXMapInfo found = TMXMapInfo::createWithFile("tmx/class_19.tmx");
    // Restored right after the load and before the check, so a failure cannot leave the added path
    // behind.
    files.setSearchPaths(saved);
    EXPECT_TRUE(found.isValid());
}

TEST(TMXMapInfo, UnreadableMapsAreEmptyWithOneLogLine) {
    // A sound opening tag, so that the cases built on it fail through what follows it and not
    // through the map's own attributes.
    const std::string head = "<map version=\"1.8\" width=\"4\" height=\"4\" tilewidth=\"32\" tileheight=\"32\">";
    const std::string hand = readText(kDir + "stage_hand.tmx");
    // Half of an empty text would just repeat the first case instead of testing a map cut off in
    // the middle.
    ASSERT_FALSE(hand.empty());
    // In order: text that is no whole XML document, another root element, map sizes that are
    // absent, negative or fractional, numbers that do not parse, offsets that are not finite
    // (1e999 is beyond a double), and point lists in which a pair has one number or three.
    const std::string cases[] = {
        "",
        "plain words",
        hand.substr(0, hand.size() / 2),
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
        "<map tilewidth=\"32\" tileheight=\"32\" height=\"4\"/>",
        "<map width=\"4\" height=\"-4\" tilewidth=\"32\" tileheight=\"32\"/>",
        "<map width=\"4.5\" height=\"4\" tilewidth=\"32\" tileheight=\"32\"/>",
        head + "<objectgroup name=\"a\"><object id=\"1\" x=\"abc\" y=\"0\"/></objectgroup></map>",
        head + "<objectgroup name=\"a\"><object id=\"x\"/></objectgroup></map>",
        head + "<objectgroup name=\"a\" offsetx=\"nan\"/></map>",
        head + "<group offsety=\"1e999\"><objectgroup name=\"a\"/></group></map>",
        head + "<objectgroup name=\"a\"><object id=\"1\"><polygon points=\"0,0 3\"/></object></objectgroup></map>",
        head + "<objectgroup name=\"a\"><object id=\"1\"><polyline points=\"0,0 1,2,3\"/></object></objectgroup></map>",
    };
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    // 20000 nested groups are well-formed XML, yet they must be refused like the others, and
    // without running out of stack on the way.
    std::string deep = head;
    for (int i = 0; i < 20000; ++i) deep += "<group>";
    for (int i = 0; i < 20000; ++i) deep += "</group>";
    all.push_back(deep + "</map>");
    for (const auto& text : all) {
        // Cut short because the nested case is over 300,000 characters long.
        SCOPED_TRACE(text.substr(0, 120));
        // A new capture for each text, so the count below starts at zero every time.
        LogCapture log{LogCapture::Echo::kQuiet};
        TMXMapInfo map = TMXMapInfo::createWithXML(text, "stage 7");
        EXPECT_FALSE(map.isValid());
        EXPECT_TRUE(map.getObjectGroups().empty());
        // Many cases open with a good 4 × 4 map tag; nothing read before the error may remain in
        // the result.
        EXPECT_EQ(map.getMapSize(), engine::Size());
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 can match nowhere but at the start, so this asks for a prefix: the
        // name passed to createWithXML must lead the message.
        EXPECT_EQ(log.lines()[0].rfind("tmx: stage 7: ", 0), 0u) << log.lines()[0];
    }
}

TEST(TMXMapInfo, MissingFileIsEmptyWithOneLogLine) {
    LogCapture log{LogCapture::Echo::kQuiet};
    EXPECT_FALSE(TMXMapInfo::createWithFile(kDir + "nowhere.tmx").isValid());
    // One line in all, so reading the file and parsing it must not both complain.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("nowhere.tmx"), std::string::npos);
}
