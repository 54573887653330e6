// A small reader of XML property lists for the drawing code (sheets, particles): a value tree
// with lenient numeric getters. Private to engine/render.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine::detail {

struct PlistLite {
    enum class Type { None, String, Number, Bool, Dict, Array, Data };
    Type type = Type::None;
    /// The text of a string, number or data (Base64) value; "true"/"false" for booleans.
    std::string text;
    std::map<std::string, PlistLite> dict;
    std::vector<PlistLite> array;

    /// Parses a document; Type::None (and one log line naming `what`) when it is not a plist.
    static PlistLite parse(const std::string& xml, const std::string& what);

    /// The member `key` of a dict, or an empty value.
    const PlistLite& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return dict.count(key) != 0; }
    /// Numbers, booleans and numeric strings as a number; `fallback` otherwise.
    double asNumber(double fallback = 0) const;
    bool asBool() const;
};

}  // namespace engine::detail
