/*
 * Turns raw request text into typed values, or nullopt when it breaks a rule. The body functions
 * parse the JSON through objectOf, find one member and test its type before reading it; a name
 * then goes through utf8Characters, which steps over the text with decode. Header, path and query
 * values are matched character by character. No state is kept between calls.
 */
#include "RequestParser.h"

#include <picojson.h>

#include <cmath>

namespace server {
namespace {
// The body as one JSON object; nullopt for anything else (no exception leaves picojson).
std::optional<picojson::object> objectOf(const std::string& body) {
    picojson::value doc;
    std::string error;
    // Syntax errors come back in `error`, but a number too large for a double, such as 1e999, can
    // make picojson throw.
    try {
        picojson::parse(doc, body.begin(), body.end(), &error);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!error.empty() || !doc.is<picojson::object>()) return std::nullopt;
    return doc.get<picojson::object>();
}

bool isControl(uint32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029; }

// One UTF-8 sequence at text[i]: its code point and length, or 0 length when invalid.
size_t decode(const std::string& text, size_t i, uint32_t& c) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    // The mask keeps the payload bits of the lead byte. For é, the bytes C3 A9, n is 2: C3 & 1f
    // gives 3, and the loop makes (3 << 6) | 29 = U+00E9.
    c = n == 1 ? b : b & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3f);
    }
    // The smallest code point allowed for each length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
    return n;
}
}  // namespace

std::optional<size_t> RequestParser::utf8Characters(const std::string& text) {
    size_t count = 0;
    // Counts code points, so an e with a separate combining accent is two. Empty text gives 0,
    // which playerName refuses itself.
    for (size_t i = 0; i < text.size(); ++count) {
        uint32_t c = 0;
        size_t n = decode(text, i, c);
        if (n == 0 || isControl(c)) return std::nullopt;
        i += n;
    }
    return count;
}

std::optional<std::string> RequestParser::playerName(const std::string& body) {
    auto object = objectOf(body);
    if (!object) return std::nullopt;
    auto it = object->find("name");
    if (it == object->end() || !it->second.is<std::string>()) return std::nullopt;
    const std::string& name = it->second.get<std::string>();
    auto characters = utf8Characters(name);
    if (!characters || *characters == 0 || *characters > kMaxNameCharacters) return std::nullopt;
    return name;
}

std::optional<int64_t> RequestParser::score(const std::string& body) {
    auto object = objectOf(body);
    if (!object) return std::nullopt;
    auto it = object->find("score");
    if (it == object->end() || !it->second.is<double>()) return std::nullopt;
    double value = it->second.get<double>();
    // Integers only, and within what a double holds exactly.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 9007199254740992.0) return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<std::string> RequestParser::bearerToken(const std::string& header) {
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0) return std::nullopt;
    std::string token = header.substr(prefix.size());
    if (token.size() != 64) return std::nullopt;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return token;
}

// Braces are refused, so an id cannot end the Redis hash tag {ranking:<id>} early.
bool RequestParser::isRankingId(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-')) return false;
    return true;
}

std::optional<int> RequestParser::limit(const std::string& text, bool present, int fallback) {
    if (!present) return fallback;
    // Three digits hold the value to 999, so the sum cannot overflow; 007 gives 7. A value that is
    // present but empty is refused, not replaced by the fallback.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 100) return std::nullopt;
    return value;
}

}  // namespace server
