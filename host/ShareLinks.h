// ShareLinks: the web share addresses a desktop opens in place of the phone's share sheets.
#pragma once

#include <string>

namespace host {

class ShareLinks {
public:
    /// Percent-encodes everything but the unreserved characters (RFC 3986), UTF-8 bytes as is.
    static std::string urlEncode(const std::string& text);
    /// The tweet composer with the text filled in.
    static std::string twitterUrl(const std::string& text);
    /// The Facebook sharer: the first web address in the text is the shared link, the text the quote.
    static std::string facebookUrl(const std::string& text);
    /// The first "http://" or "https://" address in the text, up to the next blank; "" when none.
    static std::string firstUrl(const std::string& text);
};

}  // namespace host
