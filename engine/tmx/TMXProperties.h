// Shared readers for TMX text: numbers in attributes and the <properties> block of maps, layers and objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plist/Value.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {
namespace TMXProperties {

/// Reads the attribute `name` of `e` as a finite real (0 when absent). False with `error` set when it
/// is present but not a number. Positions and sizes are reals whatever Tiled's formatting ("32", "32.5").
bool readReal(const tinyxml2::XMLElement* e, const char* name, double& out, std::string& error);
/// The same for whole numbers (ids, gids).
bool readInteger(const tinyxml2::XMLElement* e, const char* name, int64_t& out, std::string& error);

/// Adds every <property> of the <properties> child of `owner` to `out` under its name, typed by
/// its "type" attribute (string when absent; a value Tiled's type does not allow stays a string).
void read(const tinyxml2::XMLElement* owner, ValueMap& out);

}  // namespace TMXProperties
}  // namespace engine
