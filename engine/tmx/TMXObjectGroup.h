// One object layer of a TMX map: its name, offset, properties and objects in document order.
#pragma once

#include <string>
#include <string_view>

#include "core/Types.h"
#include "plist/Value.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

/// Objects are dicts holding Tiled's own numbers (pixels, y down, relative to the layer):
/// "objectId" (Tiled's object id), "name", "type" (Tiled 1.9's "class" lands here too), "x", "y", "width", "height",
/// "rotation", "visible" and "gid" when written, "points" for polygons and polylines (an array of
/// {"x","y"} dicts relative to the object), then every custom property under its own name. A custom
/// property wins over an attribute of the same name; an "id" is always a custom property (a girl's
/// record).
class TMXObjectGroup {
public:
    const std::string& getGroupName() const { return m_groupName; }
    /// offsetx/offsety in pixels (y down), including those of enclosing group layers.
    const Vec2& getPositionOffset() const { return m_positionOffset; }
    const ValueMap& getProperties() const { return m_properties; }
    const ValueVector& getObjects() const { return m_objects; }
    /// The first object with that "name", or a null Value.
    const Value& getObject(std::string_view name) const;

    /// Reads an <objectgroup> lying inside layers offset by `parentOffset`. False with `error` set on
    /// a malformed number or point list. `origin` names the map in log lines about ignored templates.
    bool initWithElement(const tinyxml2::XMLElement* e, const Vec2& parentOffset, const std::string& origin,
                         std::string& error);

private:
    bool readObject(const tinyxml2::XMLElement* e, const std::string& origin, std::string& error);

    std::string m_groupName;
    Vec2 m_positionOffset;
    ValueMap m_properties;
    ValueVector m_objects;
};

}  // namespace engine
