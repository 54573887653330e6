#include "data/PlistRowReader.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "core/Log.h"

namespace {
using tinyxml2::XMLElement;

// The value element that follows <key>name</key> in a <dict>.
const XMLElement* valueFor(const XMLElement* dict, const std::string& name) {
    if (!dict) return nullptr;
    for (const XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const char* text = key->GetText();
        if (name == (text ? text : "")) return key->NextSiblingElement();
    }
    return nullptr;
}

std::vector<std::string> textsOf(const XMLElement* array) {
    std::vector<std::string> values;
    if (!array) return values;
    for (const XMLElement* e = array->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* text = e->GetText();
        values.push_back(text ? text : "");
    }
    return values;
}
}  // namespace

std::vector<std::vector<std::string>> PlistRowReader::read(const std::string& path) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        engine::log("plist: cannot read %s", path.c_str());
        return {};
    }
    const XMLElement* plist = doc.FirstChildElement("plist");
    const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const XMLElement* countElement = valueFor(root, "dataNum");
    const char* countText = countElement ? countElement->GetText() : nullptr;
    long count = countText ? std::strtol(countText, nullptr, 10) : 0;
    const XMLElement* dict = valueFor(root, "dict");
    std::vector<std::vector<std::string>> rows;
    for (long i = 1; i <= count; ++i) rows.push_back(textsOf(valueFor(dict, "data" + std::to_string(i))));
    return rows;
}
