// RequestParser: what the server takes from a request, checked before anything else sees it.
// Every function is total: any bytes give a value or "refused", never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class RequestParser {
public:
    static constexpr size_t kMaxNameCharacters = 16;

    /// The "name" of a body {"name": "…"}: 1–16 characters of valid UTF-8, no control characters.
    static std::optional<std::string> playerName(const std::string& body);
    /// The integer "score" of a body {"score": N}; refused when not an integer (any sign).
    static std::optional<int64_t> score(const std::string& body);
    /// The token of "Bearer <token>": 64 hex digits, as the server hands them out.
    static std::optional<std::string> bearerToken(const std::string& header);
    /// A ranking id of the path: letters, digits, '_' and '-', 1–64 of them.
    static bool isRankingId(const std::string& text);
    /// The "limit" query value: 1–100; absent gives `fallback`; anything else refused.
    static std::optional<int> limit(const std::string& text, bool present, int fallback);
    /// Counts the characters of valid UTF-8 (no overlong forms, no surrogates); nullopt otherwise.
    static std::optional<size_t> utf8Characters(const std::string& text);
};

}  // namespace server
