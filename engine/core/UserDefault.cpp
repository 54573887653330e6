/*
 * Keeps settings as strings in a map mirrored by an XML file, with one child element per key under
 * the root. The first getInstance() call loads the file; getters then read only the map and
 * convert the text on each call. Setters turn values into text and go through set(), which checks
 * the key, updates the map and rewrites the whole file.
 */
#include "core/UserDefault.h"

#include <cstdlib>
#include <tinyxml2.h>

#include "core/FileUtils.h"
#include "core/Log.h"

namespace engine {

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

UserDefault::UserDefault() { reload(); }

std::string UserDefault::filePath() const { return FileUtils::getInstance().getWritablePath() + "UserDefault.xml"; }

void UserDefault::reload() {
    // Cleared before the checks, so each early return below leaves an empty store, not the
    // previous folder's values.
    m_values.clear();
    std::string path = filePath();
    auto& files = FileUtils::getInstance();
    // Read through FileUtils: a FIFO in its place must not block the launch.
    std::string kind = FileUtils::specialFileKind(path);
    if (!kind.empty()) {
        files.tellRefused(path, kind);
        return;
    }
    std::string text = files.getStringFromFile(path);
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return;
    auto* root = doc.FirstChildElement("userDefaultRoot");
    if (!root) {
        log("UserDefault: %s is not a key-value file; starting empty", path.c_str());
        return;
    }
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* value = e->GetText();
        // An element without text gives a null pointer, stored as an empty string; if a name
        // repeats, the last element wins.
        m_values[e->Name()] = value ? value : "";
    }
}

void UserDefault::flush() {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* root = doc.NewElement("userDefaultRoot");
    doc.InsertEndChild(root);
    for (const auto& [k, v] : m_values) {
        auto* e = doc.NewElement(k.c_str());
        e->SetText(v.c_str());
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    FileUtils::getInstance().writeStringToFile(printer.CStr(), filePath());
}

// The pointer refers into m_values, so it holds only until that entry is erased or reload() clears
// the map.
const std::string* UserDefault::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, const std::string& value) {
    // Keys become element names: keep them to characters XML allows.
    for (char c : key) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok || key.empty() || (key[0] >= '0' && key[0] <= '9')) {
            log("UserDefault: key \"%s\" is not usable", key.c_str());
            return;
        }
    }
    m_values[key] = value;
    flush();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* v = find(key);
    // A stored value other than "true", even "1", reads as false; the default serves only missing
    // keys.
    return v ? *v == "true" : defaultValue;
}
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const std::string* v = find(key);
    // Text that is not a number gives 0 here, not defaultValue.
    return v ? std::atoi(v->c_str()) : defaultValue;
}
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const std::string* v = find(key);
    return v ? std::strtof(v->c_str(), nullptr) : defaultValue;
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}
void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, std::to_string(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }
void UserDefault::deleteValueForKey(const std::string& key) {
    // erase returns the number removed, so an unknown key causes no file write.
    if (m_values.erase(key)) flush();
}

}  // namespace engine
