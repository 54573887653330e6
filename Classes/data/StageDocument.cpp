/*
 * Turns a stage map's text into two lists of checked objects, plus the counts that decide whether
 * the stage can be played. read parses the text, compares the raw sizes of both layers with the
 * caps, then walks the layers. An entry that passes problemOf is stored with its converted
 * position; one that fails is counted and left out. getPlayProblem works only from the counts
 * gathered on the way, so a stage whose one girl was refused is reported as having none.
 */
#include "data/StageDocument.h"

#include <cmath>

#include "data/GameSettings.h"
#include "data/StringUtil.h"
#include "engine/core/Log.h"
#include "engine/tmx/TMXMapInfo.h"

namespace {

// Properties that are a number of seconds: a motion's time and way back (never negative), a
// switch's limit and a gear's turn (the objects give meaning to zero and below).
struct SecondsProperty {
    const char* name;
    // When false, zero still passes and anything below it is refused.
    bool mayBeNegative;
};
constexpr SecondsProperty kSecondsProperties[] = {{"time", false}, {"back", false}, {"limit", true}, {"speed", true}};

std::string describe(const char* what, double value) {
    return MLUtil::StringUtil::formatText("%s %g is out of range", what, value);
}

}  // namespace

// NaN and the infinities fail. The limit itself passes, so 1e6 and -1e6 are both accepted.
bool StageDocument::isSaneCoordinate(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// Bounds the size only, so -3600 passes; problemOfProperties tests the sign where it matters.
bool StageDocument::isSaneSeconds(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxSeconds;
}

std::string StageDocument::problemOfPoints(const engine::ValueMap& object) {
    const engine::Value* points = object.find("points");
    if (!points) return "";
    const engine::ValueVector& list = points->asVector();
    // Tested before the walk, so an oversized list is refused without reading its points: 256
    // pass, 257 do not.
    if (list.size() > kMaxPoints) return "it has " + std::to_string(list.size()) + " points";
    for (const engine::Value& point : list) {
        for (const char* axis : {"x", "y"}) {
            double v = point[axis].asDouble();
            if (!isSaneCoordinate(v)) return describe("a point's coordinate", v);
        }
    }
    return "";
}

// A property the object does not have is skipped, so absence is never a problem here.
std::string StageDocument::problemOfProperties(const engine::ValueMap& object) {
    for (const SecondsProperty& p : kSecondsProperties) {
        const engine::Value* value = object.find(p.name);
        if (!value) continue;
        double seconds = value->asDouble();
        // A "speed" of -90 passes and a "back" of -1 is refused, while 3601 fails for all four
        // names.
        if (!isSaneSeconds(seconds) || (!p.mayBeNegative && seconds < 0)) return describe(p.name, seconds);
    }
    if (const engine::Value* arrows = object.find("arrow")) {
        double count = arrows->asDouble();
        // Compared as a double, so a huge value is refused without being cast to an integer first:
        // 0.5 and 1001 fail, 1 and 1000 pass.
        if (!std::isfinite(count) || count < kMinArrows || count > kMaxArrows) return describe("arrow", count);
    }
    return "";
}

// Returns the first problem found. The numbers written in the map are tested before the converted
// position, so the message names the offending field when there is one.
std::string StageDocument::problemOf(const engine::ValueMap& object, engine::Vec2 at) {
    for (const char* name : {"x", "y", "width", "height"}) {
        double v = object[name].asDouble();
        if (!isSaneCoordinate(v)) return describe(name, v);
    }
    std::string problem = problemOfPoints(object);
    if (problem.empty()) problem = problemOfProperties(object);
    // Raw numbers within range can still add up to a position beyond it, so the converted place
    // needs its own test.
    if (problem.empty() && !(isSaneCoordinate(at.x) && isSaneCoordinate(at.y))) problem = "its place is out of range";
    return problem;
}

// Quiet mode drops only the log line; the refusal is counted either way.
void StageDocument::refuse(int stage, const char* layer, int number, const std::string& problem) {
    ++m_refused;
    if (!m_quiet) engine::log("stage %d: %s object %d refused: %s", stage, layer, number, problem.c_str());
}

bool StageDocument::isKnownType(const std::string& type) {
    static const char* const kTypes[] = {"Player", "Girl", "Obstacle", "Box", "Toggle",
                                         "Gear",   "Star", "Bomb",     "Fire", "Fugu"};
    for (const char* known : kTypes)
        if (type == known) return true;
    return false;
}

// The order matters: read returns before walking the layers when a cap is exceeded, which leaves
// both the player and the girl count at zero. Testing those first would blame a missing player on
// a map that is merely too big. The caps are held against the declared sizes, so refused and
// unknown objects count too.
std::string StageDocument::getPlayProblem() const {
    if (!m_readable) return "its map could not be read";
    const GameSettings& settings = GameSettings::getInstance();
    if (m_declaredObjects > static_cast<size_t>(settings.stageMaxObjects))
        return "it has " + std::to_string(m_declaredObjects) + " objects (at most " +
               std::to_string(settings.stageMaxObjects) + ")";
    if (m_declaredPolygons > static_cast<size_t>(settings.stageMaxWalls))
        return "it has " + std::to_string(m_declaredPolygons) + " walls and markers (at most " +
               std::to_string(settings.stageMaxWalls) + ")";
    if (m_players == 0) return "it has no player";
    if (m_girls == 0) return "it has no girl";
    return "";
}

void StageDocument::readPolygons(const engine::TMXMapInfo& map, const engine::TMXObjectGroup& group, int stage) {
    int number = 0;
    for (const engine::Value& value : group.getObjects()) {
        // Raised before any skip, so the number in a log line is the entry's place in the layer,
        // starting at 1.
        ++number;
        if (!value.isMap()) continue;
        engine::ValueMap dict = value.asMap();
        engine::Vec2 at = map.getObjectPositionYUp(dict, group);
        std::string problem = problemOf(dict, at);
        if (!problem.empty()) {
            refuse(stage, "aPolygonLayer", number, problem);
            continue;
        }
        // The casts come after problemOf, which has bounded both values to a million, so they fit
        // an int. The fraction is cut toward zero: 12.7 becomes 12.
        dict.set("x", engine::Value(static_cast<int>(at.x)));
        dict.set("y", engine::Value(static_cast<int>(at.y)));
        m_polygons.push_back(std::move(dict));
    }
}

void StageDocument::readObjects(const engine::TMXMapInfo& map, const engine::TMXObjectGroup& group, int stage) {
    int tiledId = 0;
    for (const engine::Value& value : group.getObjects()) {
        ++tiledId;  // every object counts, known kind, refused or not
        if (!value.isMap()) continue;
        engine::ValueMap dict = value.asMap();
        const std::string type = dict["type"].asString();
        if (!isKnownType(type)) {
            // Sorted out before the number checks, so an unknown kind is reported as such, is not
            // counted as refused and does not make the stage unplayable by itself.
            m_unknownTypes[type].push_back(tiledId);
            continue;
        }
        engine::Vec2 at = map.getObjectPositionYUp(dict, group);
        std::string problem = problemOf(dict, at);
        if (!problem.empty()) {
            refuse(stage, "aObjectLayer", tiledId, problem);
            continue;
        }
        // Counted only once the object has passed, so a refused girl or player does not make the
        // stage playable.
        m_girls += type == "Girl";
        m_players += type == "Player";
        dict.set("x", engine::Value(static_cast<double>(at.x)));
        dict.set("y", engine::Value(static_cast<double>(at.y)));
        dict.set("tiledId", engine::Value(tiledId));
        m_objects.push_back(std::move(dict));
    }
}

void StageDocument::logUnknownTypes(int stage) const {
    constexpr size_t kNamed = 5;
    for (const auto& [type, numbers] : m_unknownTypes) {
        std::string list;
        // Names at most five objects per kind. Seven objects numbered 3 to 9 give "3, 4, 5, 6, 7,
        // …", while the log line still states the full count of 7.
        for (size_t i = 0; i < numbers.size() && i < kNamed; ++i) list += (i ? ", " : "") + std::to_string(numbers[i]);
        if (numbers.size() > kNamed) list += ", …";
        engine::log("stage %d: unknown object type \"%.40s\"; %d object(s) skipped (%s)", stage, type.c_str(),
                    static_cast<int>(numbers.size()), list.c_str());
    }
}

StageDocument StageDocument::read(const std::string& tmx, int stage, bool quiet) {
    StageDocument document;
    document.m_quiet = quiet;
    engine::TMXMapInfo map = engine::TMXMapInfo::createWithXML(tmx, "stage");
    document.m_readable = map.isValid();
    if (!document.m_readable) return document;
    const engine::TMXObjectGroup* polygons = map.getObjectGroup("aPolygonLayer");
    const engine::TMXObjectGroup* objects = map.getObjectGroup("aObjectLayer");
    // A missing layer counts as zero and is not walked. Without an object layer the map stays
    // readable, but getPlayProblem then finds no player.
    document.m_declaredPolygons = polygons ? polygons->getObjects().size() : 0;
    document.m_declaredObjects = objects ? objects->getObjects().size() : 0;
    const GameSettings& settings = GameSettings::getInstance();
    // A map beyond the caps is never played: building it would only cost time.
    if (document.m_declaredPolygons > static_cast<size_t>(settings.stageMaxWalls) ||
        document.m_declaredObjects > static_cast<size_t>(settings.stageMaxObjects))
        return document;
    if (polygons) document.readPolygons(map, *polygons, stage);
    if (objects) document.readObjects(map, *objects, stage);
    if (!quiet) document.logUnknownTypes(stage);
    return document;
}
