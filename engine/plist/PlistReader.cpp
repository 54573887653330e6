/*
 * Turns plist XML into a Value tree. The entry points funnel into readData, which has the text
 * patched for blank strings, parsed by tinyxml2 and walked recursively by PlistParser. Inner steps
 * do not log; they hand back an error text, and readData writes it once with the origin's name. An
 * empty error text means success throughout, so each failing step has to fill it in.
 */
#include "plist/PlistReader.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "core/Base64.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "plist/NumberText.h"
#include "plist/PlistDate.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// All text and CDATA directly inside an element (a comment may split it in two).
std::string elementText(const XMLElement* e) {
    // Reading only the first text node would lose whatever follows a comment, as in "ab<!-- x
    // -->cd", which gives "abcd" here.
    std::string text;
    for (const auto* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const auto* t = n->ToText()) text += t->Value();
    }
    return text;
}

// Element text for a log line: bounded, so a huge broken value cannot flood the log.
std::string quoted(const std::string& text) {
    constexpr size_t kMax = 40;
    return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

// Walks the element tree; the first problem found is kept in m_error and ends the walk.
class PlistParser {
public:
    bool parse(const XMLElement* e, Value& out);
    const std::string& error() const { return m_error; }

private:
    bool fail(const XMLElement* e, const std::string& what);
    bool parseDict(const XMLElement* e, Value& out);
    bool parseArray(const XMLElement* e, Value& out);
    bool parseInteger(const XMLElement* e, Value& out);
    bool parseReal(const XMLElement* e, Value& out);
    bool parseDate(const XMLElement* e, Value& out);
    bool parseData(const XMLElement* e, Value& out);
    std::string m_error;
};

// Returns false so that callers can report and leave in one statement. As they all stop at once,
// no later problem overwrites the first message.
bool PlistParser::fail(const XMLElement* e, const std::string& what) {
    m_error = "line " + std::to_string(e->GetLineNum()) + ": " + what;
    return false;
}

// Picks the reader by element name, which is case-sensitive. Dicts and arrays call back into this
// method for their children, so nesting in the file becomes recursion here.
bool PlistParser::parse(const XMLElement* e, Value& out) {
    const char* name = e->Name();
    if (!std::strcmp(name, "dict")) return parseDict(e, out);
    if (!std::strcmp(name, "array")) return parseArray(e, out);
    // The comma expression assigns the value and then returns true. The text is not trimmed,
    // because spaces in a string are part of its value.
    if (!std::strcmp(name, "string")) return out = Value(elementText(e)), true;
    if (!std::strcmp(name, "integer")) return parseInteger(e, out);
    if (!std::strcmp(name, "real")) return parseReal(e, out);
    if (!std::strcmp(name, "true")) return out = Value(true), true;
    if (!std::strcmp(name, "false")) return out = Value(false), true;
    if (!std::strcmp(name, "date")) return parseDate(e, out);
    if (!std::strcmp(name, "data")) return parseData(e, out);
    return fail(e, std::string("unknown element <") + name + ">");
}

// Takes the children in pairs of key and value. The map is built locally and moved into the output
// at the end, so a failure halfway leaves the output unchanged.
bool PlistParser::parseDict(const XMLElement* e, Value& out) {
    ValueMap map;
    for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) return fail(k, std::string("<") + k->Name() + "> where a <key> belongs");
        const XMLElement* v = k->NextSiblingElement();
        // A second key in the value's place means that the value was left out. Without this test
        // it would be reported as an unknown element, which hides the real cause.
        if (!v || !std::strcmp(v->Name(), "key")) return fail(k, "<key> without a value");
        Value item;
        if (!parse(v, item)) return false;
        map.set(elementText(k), std::move(item));
        // Steps onto the value, so that the loop's own advance lands on the next key.
        k = v;
    }
    out = Value(std::move(map));
    return true;
}

bool PlistParser::parseArray(const XMLElement* e, Value& out) {
    ValueVector items;
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        // The element is added as an empty Value and filled in place. Nested arrays grow their own
        // vectors, so the reference to this one stays valid during the call.
        items.emplace_back();
        if (!parse(c, items.back())) return false;
    }
    out = Value(std::move(items));
    return true;
}

bool PlistParser::parseInteger(const XMLElement* e, Value& out) {
    std::string text = elementText(e);
    if (auto i = NumberText::parseInteger(text)) return out = Value(*i), true;
    // Some exporters write "3.0" into <integer>; keep that number rather than lose the file.
    // Digits too many for 64 bits are refused, not rounded into a real.
    bool fractional = text.find_first_of(".eE") != std::string::npos;
    // "3.0" is stored as a real, not an integer. "99999999999999999999" has no point or exponent,
    // so it fails although parseReal could read it.
    if (auto d = NumberText::parseReal(text); d && fractional) return out = Value(*d), true;
    return fail(e, "<integer> holds " + quoted(text));
}

bool PlistParser::parseReal(const XMLElement* e, Value& out) {
    std::string text = elementText(e);
    if (auto d = NumberText::parseReal(text)) return out = Value(*d), true;
    return fail(e, "<real> holds " + quoted(text));
}

bool PlistParser::parseDate(const XMLElement* e, Value& out) {
    // Trimmed because PlistDate accepts exactly 20 characters. The view points into a temporary
    // string, so it is copied within this statement.
    std::string text(NumberText::trim(elementText(e)));
    auto seconds = PlistDate::parse(text);
    // Fails for a wrong layout as well as for an impossible day such as 30 February.
    if (!seconds) return fail(e, "<date> holds " + quoted(text));
    out = Value(Value::Date{text, *seconds});
    return true;
}

bool PlistParser::parseData(const XMLElement* e, Value& out) {
    std::vector<uint8_t> bytes;
    if (!Base64::decode(elementText(e), bytes)) return fail(e, "<data> is not Base64");
    out = Value(std::move(bytes));
    return true;
}

bool endsWith(const std::string& text, std::string_view tail) {
    // The size test comes first, as otherwise the subtraction would wrap around for short texts.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// tinyxml2 drops text made only of whitespace, so <string> </string> would read as "". Blank
// strings and keys are rewritten as character references, which it keeps.
std::string protectBlankText(std::string_view xml) {
    std::string out;
    out.reserve(xml.size());
    size_t i = 0;
    // Copies the input up to each '>' and then looks at the tag just copied. "<string>  </string>"
    // becomes "<string>&#32;&#32;</string>".
    for (size_t gt; (gt = xml.find('>', i)) != std::string_view::npos;) {
        out.append(xml.substr(i, gt + 1 - i));
        i = gt + 1;
        if (!endsWith(out, "<string>") && !endsWith(out, "<key>")) continue;
        size_t end = xml.find_first_not_of(" \t\r\n", i);
        // Skips three cases: no whitespace follows the tag, only whitespace is left in the input,
        // or the whitespace leads up to something other than a closing tag. Mixed text such as "
        // a" is left as it is.
        if (end == i || end == std::string_view::npos || xml.compare(end, 2, "</") != 0) continue;
        // This loop also moves i to the closing tag, so the blanks are not copied a second time.
        for (; i < end; ++i) out += "&#" + std::to_string(int(xml[i])) + ";";
    }
    // Whatever follows the last '>' is still to be copied; input without any '>' passes through
    // whole.
    out.append(xml.substr(i));
    return out;
}

bool loadXml(tinyxml2::XMLDocument& doc, std::string_view text, std::string& error) {
    // tinyxml2 parses its own copy of the text, so this string may end with the function.
    std::string xml = protectBlankText(text);
    if (doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS) return true;
    error = std::string("not well-formed XML (") + doc.ErrorName() + " at line " + std::to_string(doc.ErrorLineNum()) +
            ")";
    return false;
}

// The one object inside <plist>, or the reason there is none.
Value parseDocument(std::string_view text, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (!loadXml(doc, text, error)) return {};
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        error = "root element is not <plist>";
        return {};
    }
    const XMLElement* object = root->FirstChildElement();
    if (!object) {
        error = "<plist> holds no object";
        return {};
    }
    PlistParser parser;
    Value value;
    // On failure the parser's message goes to the caller, and its presence selects the null result
    // below.
    if (!parser.parse(object, value)) error = parser.error();
    return error.empty() ? value : Value();
}

}  // namespace

Value PlistReader::readData(const uint8_t* bytes, size_t size, const std::string& origin) {
    // Empty files and empty strings end up here too, with a message clearer than an XML error.
    if (!bytes || size == 0) {
        engine::log("plist: %s: empty input", origin.c_str());
        return {};
    }
    std::string error;
    Value value = parseDocument(std::string_view(reinterpret_cast<const char*>(bytes), size), error);
    if (!error.empty()) engine::log("plist: %s: %s", origin.c_str(), error.c_str());
    return value;
}

Value PlistReader::readString(std::string_view text, const std::string& origin) {
    return readData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), origin);
}

Value PlistReader::readFile(const std::string& filename) {
    const auto& files = FileUtils::getInstance();
    // The resolved path is used for reading, while log lines name the file as the caller did.
    std::string full = files.fullPathForFilename(filename);
    if (full.empty()) {
        engine::log("plist: %s: file not found", filename.c_str());
        return {};
    }
    std::vector<uint8_t> bytes = files.getDataFromFile(full);
    return readData(bytes.data(), bytes.size(), filename);
}

ValueMap PlistReader::readDictFile(const std::string& filename) {
    Value root = readFile(filename);
    // readFile has already logged the reason for a null root; logging here as well would break the
    // rule of one line per failure.
    if (root.isNull()) return {};
    if (!root.isMap()) {
        engine::log("plist: %s: root is %s, not a dict", filename.c_str(), typeName(root.getType()));
        return {};
    }
    // Returned as a copy, because the map belongs to the local root.
    return root.asMap();
}

}  // namespace engine
