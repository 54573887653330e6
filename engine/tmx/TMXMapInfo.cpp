/*
 * Turns a TMX file or text into a TMXMapInfo. The file route only finds and reads the text, then
 * joins the text route, which fills a local info and hands it out only if the whole parse
 * succeeds. The parse takes the map's sizes first and then walks the child elements, going down
 * into groups with the offset summed so far. Parse failures come back as false with a message in
 * `error`, which is logged in one place.
 */
#include "tmx/TMXMapInfo.h"

#include <tinyxml2.h>

#include <cstring>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "plist/NumberText.h"
#include "tmx/TMXProperties.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// Map sizes are whole, non-negative numbers; without them the y flip has nothing to stand on.
// The cap keeps tile counts exact in a float.
bool readDimension(const XMLElement* map, const char* name, float& out, std::string& error) {
    const char* text = map->Attribute(name);
    auto value = text ? NumberText::parseInteger(text) : std::nullopt;
    // 1 << 24 is 16777216, up to which a float holds each whole number; 16777217 would already
    // round down to it. Zero is accepted.
    if (!value || *value < 0 || *value > (int64_t(1) << 24)) {
        error = std::string("<map> ") + name + (text ? " is not a tile count" : " is missing");
        return false;
    }
    out = static_cast<float>(*value);
    return true;
}

}  // namespace

TMXMapInfo TMXMapInfo::createWithFile(const std::string& filename) {
    const auto& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(filename);
    if (full.empty()) {
        engine::log("tmx: %s: file not found", filename.c_str());
        return {};
    }
    // Reads by the full path, but log lines name the file as the caller wrote it.
    return createWithXML(files.getStringFromFile(full), filename);
}

TMXMapInfo TMXMapInfo::createWithXML(std::string_view tmx, const std::string& origin) {
    TMXMapInfo info;
    std::string error;
    if (info.parse(tmx, origin, error)) return info;
    engine::log("tmx: %s: %s", origin.c_str(), error.c_str());
    // A fresh info is returned because the failed one may already hold sizes, properties and some
    // object layers.
    return {};
}

const TMXObjectGroup* TMXMapInfo::getObjectGroup(std::string_view name) const {
    for (const auto& group : m_objectGroups) {
        // Points into this info's own vector, so the result must not be used after the info is
        // gone.
        if (group.getGroupName() == name) return &group;
    }
    return nullptr;
}

Vec2 TMXMapInfo::getObjectPositionYUp(const ValueMap& object, const TMXObjectGroup& group) const {
    const Vec2& offset = group.getPositionOffset();
    // With a map 320 pixels high, a layer offset of 10 and an object at y 64 with height 32, y
    // becomes 320 - 64 - 10 - 32 = 214. The height is subtracted because Tiled gives a rectangle's
    // top edge.
    return {object["x"].asFloat() + offset.x,
            getMapHeightInPixels() - object["y"].asFloat() - offset.y - object["height"].asFloat()};
}

bool TMXMapInfo::parse(std::string_view tmx, const std::string& origin, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (tmx.empty()) {
        error = "empty input";
        return false;
    }
    // The length is passed because a string_view need not end in a null character.
    if (doc.Parse(tmx.data(), tmx.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML (") + doc.ErrorName() + " at line " +
                std::to_string(doc.ErrorLineNum()) + ")";
        return false;
    }
    const XMLElement* map = doc.RootElement();
    if (!map || std::strcmp(map->Name(), "map") != 0) {
        error = "root element is not <map>";
        return false;
    }
    // Layers directly under the map start from a zero offset. The valid flag is set only after
    // both steps have succeeded.
    if (!readMapAttributes(map, error) || !readLayers(map, Vec2(), origin, error)) return false;
    m_valid = true;
    return true;
}

bool TMXMapInfo::readMapAttributes(const XMLElement* map, std::string& error) {
    if (!readDimension(map, "width", m_mapSize.width, error) || !readDimension(map, "height", m_mapSize.height, error) ||
        !readDimension(map, "tilewidth", m_tileSize.width, error) ||
        !readDimension(map, "tileheight", m_tileSize.height, error))
        return false;
    const char* orientation = map->Attribute("orientation");
    // The orientation is stored without being checked; a missing one counts as orthogonal.
    m_orientation = orientation ? orientation : "orthogonal";
    TMXProperties::read(map, m_properties);
    return true;
}

// Object layers in document order; a group layer adds its offset to the layers it holds.
bool TMXMapInfo::readLayers(const XMLElement* parent, const Vec2& offset, const std::string& origin,
                            std::string& error) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!std::strcmp(e->Name(), "objectgroup")) {
            m_objectGroups.emplace_back();
            // On failure the half-read layer stays in the list, which does no harm because
            // createWithXML drops the whole info.
            if (!m_objectGroups.back().initWithElement(e, offset, origin, error)) return false;
        } else if (!std::strcmp(e->Name(), "group")) {
            double x = 0, y = 0;
            if (!TMXProperties::readReal(e, "offsetx", x, error) || !TMXProperties::readReal(e, "offsety", y, error))
                return false;
            // The sum goes down as a new value, so siblings of this group keep the old offset. A
            // group at (10, 5) inside one at (3, 0) passes on (13, 5).
            if (!readLayers(e, offset + Vec2(float(x), float(y)), origin, error)) return false;
        }
    }
    return true;
}

}  // namespace engine
