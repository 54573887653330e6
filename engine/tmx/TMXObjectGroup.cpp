/*
 * Reads one object layer and turns its objects into dicts. Each object passes through a fixed
 * series of readers: numbers, texts, gid, shape points and last the custom properties, which
 * therefore replace attributes of the same name. A malformed number or point list ends the read
 * with false and a message for the caller, while a template reference is only logged.
 */
#include "tmx/TMXObjectGroup.h"

#include <tinyxml2.h>

#include <sstream>

#include "core/Log.h"
#include "plist/NumberText.h"
#include "tmx/TMXProperties.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

bool readNumbers(const XMLElement* e, ValueMap& object, std::string& error) {
    int64_t id = 0;
    if (!TMXProperties::readInteger(e, "id", id, error)) return false;
    // Under its own key: "id" is a girl's record when the map gives her one, never Tiled's number.
    object.set("objectId", Value(id));
    // An absent attribute reads as 0 and is still stored, so these keys exist on each object
    // before custom properties are added.
    for (const char* name : {"x", "y", "width", "height", "rotation"}) {
        double v = 0;
        if (!TMXProperties::readReal(e, name, v, error)) return false;
        object.set(name, Value(v));
    }
    return true;
}

// "x,y x,y …" relative to the object; any other shape of text makes the map unreadable.
bool parsePoints(const char* text, ValueVector& points) {
    // A missing attribute is treated as empty text, which gives an empty list and success.
    std::istringstream in(text ? text : "");
    std::string pair;
    // Splits at whitespace: "0,0 16,-8" yields the pairs "0,0" and "16,-8", each cut at its first
    // comma.
    while (in >> pair) {
        size_t comma = pair.find(',');
        if (comma == std::string::npos) return false;
        auto x = NumberText::parseReal(std::string_view(pair).substr(0, comma));
        auto y = NumberText::parseReal(std::string_view(pair).substr(comma + 1));
        if (!x || !y) return false;
        ValueMap point;
        point.set("x", Value(*x));
        point.set("y", Value(*y));
        points.emplace_back(std::move(point));
    }
    return true;
}

bool readShape(const XMLElement* e, ValueMap& object, std::string& error) {
    const XMLElement* shape = e->FirstChildElement("polygon");
    // Polygons and polylines both end up under "points", and nothing stored here tells a closed
    // outline from an open one.
    if (!shape) shape = e->FirstChildElement("polyline");
    // Having no such shape is normal: the object simply gets no "points" key.
    if (!shape) return true;
    ValueVector points;
    if (!parsePoints(shape->Attribute("points"), points)) {
        error = "line " + std::to_string(shape->GetLineNum()) + ": malformed points";
        return false;
    }
    object.set("points", Value(std::move(points)));
    return true;
}

void readTexts(const XMLElement* e, ValueMap& object) {
    object.set("name", Value(e->Attribute("name")));
    const char* type = e->Attribute("type");
    object.set("type", Value(type ? type : e->Attribute("class")));
    // Only "0" means hidden. Without the attribute the key is not set, so readers must take its
    // absence as visible.
    if (const char* visible = e->Attribute("visible")) object.set("visible", Value(std::string(visible) != "0"));
}

}  // namespace

const Value& TMXObjectGroup::getObject(std::string_view name) const {
    for (const auto& object : m_objects) {
        // Compares the final dict entry, so a custom property called "name" is what counts when an
        // object has one.
        if (object["name"].asString() == name) return object;
    }
    return Value::null();
}

bool TMXObjectGroup::initWithElement(const XMLElement* e, const Vec2& parentOffset, const std::string& origin,
                                     std::string& error) {
    double offsetX = 0, offsetY = 0;
    if (!TMXProperties::readReal(e, "offsetx", offsetX, error) || !TMXProperties::readReal(e, "offsety", offsetY, error))
        return false;
    const char* name = e->Attribute("name");
    m_groupName = name ? name : "";
    // A parent offset of (10, 5) and an own offset of (3, -2) give (13, 3).
    m_positionOffset = parentOffset + Vec2(float(offsetX), float(offsetY));
    TMXProperties::read(e, m_properties);
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        // Objects are appended to the list, so this expects a newly made group.
        if (!readObject(o, origin, error)) return false;
    }
    return true;
}

bool TMXObjectGroup::readObject(const XMLElement* e, const std::string& origin, std::string& error) {
    ValueMap object;
    if (!readNumbers(e, object, error)) return false;
    readTexts(e, object);
    // Tested first because readInteger reports 0 for an absent attribute, which would put a "gid"
    // on objects that have none.
    if (e->Attribute("gid")) {
        int64_t gid = 0;
        if (!TMXProperties::readInteger(e, "gid", gid, error)) return false;
        object.set("gid", Value(gid));
    }
    if (!readShape(e, object, error)) return false;
    if (const char* tx = e->Attribute("template")) {
        // Logged before the custom properties are merged, while "objectId" is still Tiled's
        // number.
        engine::log("tmx: %s: object %d uses template \"%s\"; templates are not read, only its own attributes",
                    origin.c_str(), object["objectId"].asInt(), tx);
    }
    TMXProperties::read(e, object);
    m_objects.emplace_back(std::move(object));
    return true;
}

}  // namespace engine
