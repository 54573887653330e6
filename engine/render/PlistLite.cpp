/*
 * Turns the text of an XML property list into a tree of values. The parser checks the document,
 * then hands the first element under the plist root to a pair of functions that call each other
 * for nested dicts and arrays. The result owns its text, so the XML document can go once parsing
 * returns. Failed parses and missing members both yield an empty value, so chained lookups need no
 * checks in between.
 */
#include "render/PlistLite.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "core/Log.h"

namespace engine::detail {
namespace {
PlistLite readValue(const tinyxml2::XMLElement* e);

PlistLite readDict(const tinyxml2::XMLElement* e) {
    PlistLite v;
    v.type = PlistLite::Type::Dict;
    for (const auto* k = e->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const auto* value = k->NextSiblingElement();
        // A key directly followed by another key has no value and is skipped: keys a and b, then
        // the integer 3, store just b.
        if (!value || std::strcmp(value->Name(), "key") == 0) continue;
        v.dict[k->GetText() ? k->GetText() : ""] = readValue(value);
    }
    return v;
}

PlistLite readValue(const tinyxml2::XMLElement* e) {
    PlistLite v;
    std::string name = e->Name();
    const char* text = e->GetText();
    if (name == "dict") return readDict(e);
    if (name == "array") {
        v.type = PlistLite::Type::Array;
        for (const auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) v.array.push_back(readValue(c));
        return v;
    }
    v.text = text ? text : "";
    if (name == "string" || name == "date") v.type = PlistLite::Type::String;
    else if (name == "integer" || name == "real") v.type = PlistLite::Type::Number;
    else if (name == "data") v.type = PlistLite::Type::Data;
    else if (name == "true" || name == "false") {
        // The element name is the value here, as booleans carry no text of their own.
        v.type = PlistLite::Type::Bool;
        v.text = name;
    }
    return v;
}
}  // namespace

PlistLite PlistLite::parse(const std::string& xml, const std::string& what) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("%s: not a readable property list (%s)", what.c_str(), doc.ErrorStr());
        return {};
    }
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement() : nullptr;
    if (!top) {
        log("%s: not a property list", what.c_str());
        return {};
    }
    return readValue(top);
}

const PlistLite& PlistLite::operator[](const std::string& key) const {
    // Shared by failed lookups, so the returned reference stays valid.
    static const PlistLite empty;
    auto it = dict.find(key);
    return it == dict.end() ? empty : it->second;
}

double PlistLite::asNumber(double fallback) const {
    if (type == Type::Bool) return text == "true" ? 1 : 0;
    if (type != Type::Number && type != Type::String) return fallback;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // A leading number is enough: "12px" gives 12, while "abc" consumes nothing and gives the
    // fallback.
    return end == text.c_str() ? fallback : d;
}

bool PlistLite::asBool() const {
    if (type == Type::Bool) return text == "true";
    return asNumber(0) != 0;
}

}  // namespace engine::detail
