// What the game reads from a Tiled TMX map: its size, properties and object layers. Tiles are not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "plist/Value.h"
#include "tmx/TMXObjectGroup.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

/// A parsed map, kept in Tiled's own coordinates (pixels, y down). A map that cannot be read gives
/// an invalid, empty info and one log line; tilesets, tile layers and image layers are skipped, and
/// object layers inside group layers are found with their offsets added up.
class TMXMapInfo {
public:
    /// Finds the file through the search paths of FileUtils.
    static TMXMapInfo createWithFile(const std::string& filename);
    /// Parses TMX text (stages are stored as text); `origin` names it in log lines.
    static TMXMapInfo createWithXML(std::string_view tmx, const std::string& origin = "(text)");

    bool isValid() const { return m_valid; }
    /// Width and height in tiles.
    const Size& getMapSize() const { return m_mapSize; }
    /// Tile width and height in pixels.
    const Size& getTileSize() const { return m_tileSize; }
    /// Map height in tiles × tile height: the line the y axis is flipped about.
    float getMapHeightInPixels() const { return m_mapSize.height * m_tileSize.height; }
    const std::string& getOrientation() const { return m_orientation; }
    const ValueMap& getProperties() const { return m_properties; }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return m_objectGroups; }
    /// The first object layer with that name, or nullptr.
    const TMXObjectGroup* getObjectGroup(std::string_view name) const;

    /// An object's position with y growing up from the map's bottom edge, layer offset included:
    /// (x + offsetx, mapHeight − y − offsety − height). Its bottom-left corner for rectangles.
    Vec2 getObjectPositionYUp(const ValueMap& object, const TMXObjectGroup& group) const;

private:
    bool parse(std::string_view tmx, const std::string& origin, std::string& error);
    bool readMapAttributes(const tinyxml2::XMLElement* map, std::string& error);
    bool readLayers(const tinyxml2::XMLElement* parent, const Vec2& offset, const std::string& origin, std::string& error);

    bool m_valid = false;
    Size m_mapSize;
    Size m_tileSize;
    std::string m_orientation;
    ValueMap m_properties;
    std::vector<TMXObjectGroup> m_objectGroups;
};

}  // namespace engine
