// Random ids and tokens from the kernel, and the hash under which a token is kept: the store
// never sees a token itself.
#pragma once

#include <string>

namespace server {

class TokenCrypto {
public:
    /// `bytes` random bytes from getrandom(), as lower-case hex. Throws std::runtime_error when
    /// the kernel gives none.
    static std::string randomHex(size_t bytes);
    /// SHA-256 of the text, lower-case hex.
    static std::string sha256Hex(const std::string& text);
    /// SHA-1 of the text, lower-case hex (Redis names its scripts so; not for secrets).
    static std::string sha1Hex(const std::string& text);
};

}  // namespace server
