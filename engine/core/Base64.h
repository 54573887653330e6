// Base64 (RFC 4648, standard alphabet) for binary blobs carried in text: plist <data>, pictures in master data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace Base64 {

/// Encodes bytes with '=' padding and no line breaks.
std::string encode(const uint8_t* bytes, size_t size);
std::string encode(const std::vector<uint8_t>& bytes);

/// Decodes text into `out`. Whitespace anywhere is skipped and missing final padding is tolerated;
/// any other character outside the alphabet, '=' before the end or a dangling single character
/// makes it return false with `out` cleared. Logs nothing: callers know what the bytes were for.
bool decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace Base64
}  // namespace engine
