// Shared readers for TMX text: numbers in attributes and the <properties> block of maps, layers and objects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plist/Value.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {
namespace TMXProperties {

/// A number as Tiled wrote it: an integer when the text is whole ("32"), else a real ("12.5", "1e+06").
std::optional<Value> parseNumber(std::string_view text);

/// Reads the number attribute `name` of `e` into `out` (`fallback` when absent). False with `error`
/// set when the attribute is present but not a finite number.
bool readNumber(const tinyxml2::XMLElement* e, const char* name, Value& out, std::string& error,
                const Value& fallback = Value(0));

/// Adds every <property> of the <properties> child of `owner` to `out` under its name, typed by
/// its "type" attribute (string when absent; a value Tiled's type does not allow stays a string).
void read(const tinyxml2::XMLElement* owner, ValueMap& out);

}  // namespace TMXProperties
}  // namespace engine
