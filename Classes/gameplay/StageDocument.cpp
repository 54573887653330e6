/*
 * Turns map text into two lists of value maps, one from the polygon layer and one from the object
 * layer, leaving out entries whose numbers are out of range. For each entry, read copies the map,
 * works out its y-up place, checks both the raw numbers and that place, and only then writes the
 * place into the copy. The checks answer with a problem text, where empty means none, and stop at
 * the first problem found. A refused entry is counted and skipped while the rest of its layer is
 * still read.
 */
#include "gameplay/StageDocument.h"

#include <cmath>

#include "core/Log.h"
#include "tmx/TMXMapInfo.h"

namespace {

// Properties that are a number of seconds: a motion's time and way back (never negative), a
// switch's limit and a gear's turn (the objects give meaning to zero and below).
struct SecondsProperty {
    const char* name;
    bool mayBeNegative;
};
constexpr SecondsProperty kSecondsProperties[] = {{"time", false}, {"back", false}, {"limit", true}, {"speed", true}};

std::string describe(const char* what, double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %g is out of range", what, value);
    return text;
}

}  // namespace

bool StageDocument::isSaneCoordinate(double value) {
    // The limit itself passes, with either sign: -1000000 is accepted, while 1000001, NaN and
    // infinity are not.
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

bool StageDocument::isSaneSeconds(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxSeconds;
}

std::string StageDocument::problemOfPoints(const engine::ValueMap& object) {
    const engine::Value* points = object.find("points");
    // An object without points is valid; the size is checked before the loop, so an oversized list
    // is refused without being walked.
    if (!points) return "";
    const engine::ValueVector& list = points->asVector();
    if (list.size() > kMaxPoints) return "it has " + std::to_string(list.size()) + " points";
    for (const engine::Value& point : list) {
        for (const char* axis : {"x", "y"}) {
            double v = point[axis].asDouble();
            if (!isSaneCoordinate(v)) return describe("a point's coordinate", v);
        }
    }
    return "";
}

std::string StageDocument::problemOfProperties(const engine::ValueMap& object) {
    for (const SecondsProperty& p : kSecondsProperties) {
        const engine::Value* value = object.find(p.name);
        if (!value) continue;
        double seconds = value->asDouble();
        // Size is judged in both directions before sign: -5 passes as a "limit" but not as a
        // "time", and 3601 is refused for either.
        if (!isSaneSeconds(seconds) || (!p.mayBeNegative && seconds < 0)) return describe(p.name, seconds);
    }
    if (const engine::Value* arrows = object.find("arrow")) {
        double count = arrows->asDouble();
        // Compared as a double, so a huge count is caught before anything narrows it to an int; 0
        // and 1000 both pass.
        if (!std::isfinite(count) || count < 0 || count > kMaxArrows) return describe("arrow", count);
    }
    return "";
}

std::string StageDocument::problemOf(const engine::ValueMap& object) {
    for (const char* name : {"x", "y", "width", "height"}) {
        double v = object[name].asDouble();
        if (!isSaneCoordinate(v)) return describe(name, v);
    }
    std::string problem = problemOfPoints(object);
    return problem.empty() ? problemOfProperties(object) : problem;
}

void StageDocument::refuse(int stage, const char* layer, int number, const std::string& problem) {
    ++m_refused;
    if (!m_quiet) engine::log("stage %d: %s object %d refused: %s", stage, layer, number, problem.c_str());
}

StageDocument StageDocument::read(const std::string& tmx, int stage, bool quiet) {
    StageDocument document;
    document.m_quiet = quiet;
    engine::TMXMapInfo map = engine::TMXMapInfo::createWithXML(tmx, "stage");
    document.m_readable = map.isValid();
    if (!document.m_readable) return document;
    if (const engine::TMXObjectGroup* polygons = map.getObjectGroup("aPolygonLayer")) {
        int number = 0;
        for (const engine::Value& value : polygons->getObjects()) {
            // Counted before the map check, so the logged number is the entry's position in the
            // layer even after skipped entries.
            ++number;
            if (!value.isMap()) continue;
            engine::ValueMap dict = value.asMap();
            engine::Vec2 at = map.getObjectPositionYUp(dict, *polygons);
            std::string problem = problemOf(dict);
            // The converted place can leave the range although the raw numbers passed. This must
            // also precede the casts below, since casting a double or float that an int cannot
            // hold is undefined.
            if (problem.empty() && !(isSaneCoordinate(at.x) && isSaneCoordinate(at.y)))
                problem = "its place is out of range";
            if (!problem.empty()) {
                document.refuse(stage, "aPolygonLayer", number, problem);
                continue;
            }
            // The cast drops the fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12.
            dict.set("x", engine::Value(static_cast<int>(at.x)));
            dict.set("y", engine::Value(static_cast<int>(at.y)));
            document.m_polygons.push_back(std::move(dict));
        }
    }
    if (const engine::TMXObjectGroup* objects = map.getObjectGroup("aObjectLayer")) {
        int tiledId = 0;
        for (const engine::Value& value : objects->getObjects()) {
            ++tiledId;  // every object counts, known kind, refused or not
            if (!value.isMap()) continue;
            engine::ValueMap dict = value.asMap();
            bool girl = dict["type"].asString() == "Girl";
            // Counted ahead of the checks so that isPlayable can compare: two declared and none
            // kept is unplayable, two declared and one kept is playable.
            if (girl) ++document.m_girlsDeclared;
            engine::Vec2 at = map.getObjectPositionYUp(dict, *objects);
            std::string problem = problemOf(dict);
            if (problem.empty() && !(isSaneCoordinate(at.x) && isSaneCoordinate(at.y)))
                problem = "its place is out of range";
            if (!problem.empty()) {
                document.refuse(stage, "aObjectLayer", tiledId, problem);
                continue;
            }
            if (girl) ++document.m_girlsKept;
            dict.set("x", engine::Value(static_cast<double>(at.x)));
            dict.set("y", engine::Value(static_cast<double>(at.y)));
            // With the second of three objects refused, the others keep numbers 1 and 3, so
            // references to them by number still match.
            dict.set("tiledId", engine::Value(tiledId));
            document.m_objects.push_back(std::move(dict));
        }
    }
    return document;
}
