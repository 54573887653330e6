// Web share links.
#include "ShareLinks.h"

#include <cctype>

namespace host {

std::string ShareLinks::urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum needs a non-negative value and a negative byte would index outside
    // kHex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        // High four bits first, then the low four: a space (0x20) becomes "%20", and a two-byte
        // UTF-8 character becomes two such groups.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string ShareLinks::twitterUrl(const std::string& text) {
    return "https://twitter.com/intent/tweet?text=" + urlEncode(text);
}

std::string ShareLinks::facebookUrl(const std::string& text) {
    std::string url = "https://www.facebook.com/sharer/sharer.php?";
    std::string link = firstUrl(text);
    if (!link.empty()) url += "u=" + urlEncode(link) + "&";
    return url + "quote=" + urlEncode(text);
}

std::string ShareLinks::firstUrl(const std::string& text) {
    size_t start = text.find("http://");
    size_t secure = text.find("https://");
    // A failed find gives npos, the largest size_t, so this picks the earlier match even when one
    // scheme is absent: npos and 5 give 5.
    if (secure < start) start = secure;
    if (start == std::string::npos) return "";
    size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(start, end - start);
}

}  // namespace host
