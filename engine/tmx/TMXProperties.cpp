/*
 * Converts TMX attributes and properties into typed values, with two levels of strictness. A
 * numeric attribute may be absent, but malformed text is an error that carries its line number. A
 * property never fails: when its text does not suit its declared type, the text itself is kept.
 * Class properties call read() again, so they nest as dicts to the depth of the XML.
 */
#include "tmx/TMXProperties.h"

#include <tinyxml2.h>

#include <cstring>
#include <optional>

#include "plist/NumberText.h"

namespace engine {
namespace TMXProperties {
namespace {

using tinyxml2::XMLElement;

// A multi-line string has no value attribute: Tiled writes it as the element's text.
std::string propertyText(const XMLElement* p) {
    // An empty value attribute counts as present and gives an empty string.
    if (const char* v = p->Attribute("value")) return v;
    std::string text;
    for (const auto* n = p->FirstChild(); n; n = n->NextSibling()) {
        // Joins text and CDATA nodes and passes over comments and child elements.
        if (const auto* t = n->ToText()) text += t->Value();
    }
    return text;
}

Value typedValue(const std::string& type, const std::string& text) {
    if (type == "int" || type == "object") {
        // "12" becomes a whole number; "abc" falls through to the string at the end, as do types
        // not named here.
        if (auto i = NumberText::parseInteger(text)) return Value(*i);
    } else if (type == "float") {
        if (auto d = NumberText::parseReal(text)) return Value(*d);
    } else if (type == "bool") {
        if (text == "true" || text == "1") return Value(true);
        if (text == "false" || text == "0") return Value(false);
    }
    return Value(text);
}

Value propertyValue(const XMLElement* p) {
    const char* type = p->Attribute("type");
    if (type && !std::strcmp(type, "class")) {
        ValueMap members;
        // The members sit in a <properties> block inside the property itself; without one the dict
        // is empty.
        read(p, members);
        return Value(std::move(members));
    }
    return typedValue(type ? type : "string", propertyText(p));
}

bool badNumber(const XMLElement* e, const char* name, std::string& error) {
    error = "line " + std::to_string(e->GetLineNum()) + ": <" + e->Name() + "> " + name + " is not a number";
    // Returns false so that callers can report and fail in one statement.
    return false;
}

}  // namespace

bool readReal(const XMLElement* e, const char* name, double& out, std::string& error) {
    const char* text = e->Attribute(name);
    // The filled optional stands for an absent attribute, leaving an empty one to mean malformed
    // text. `out` is untouched on failure.
    auto value = text ? NumberText::parseReal(text) : std::optional<double>(0.0);
    if (!value) return badNumber(e, name, error);
    out = *value;
    return true;
}

bool readInteger(const XMLElement* e, const char* name, int64_t& out, std::string& error) {
    const char* text = e->Attribute(name);
    auto value = text ? NumberText::parseInteger(text) : std::optional<int64_t>(0);
    if (!value) return badNumber(e, name, error);
    out = *value;
    return true;
}

void read(const XMLElement* owner, ValueMap& out) {
    const XMLElement* block = owner->FirstChildElement("properties");
    if (!block) return;
    for (const XMLElement* p = block->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        // When a name occurs twice, the later property wins.
        out.set(name, propertyValue(p));
    }
}

}  // namespace TMXProperties
}  // namespace engine
