// DEFLATE decompression (RFC 1951) of gzip (RFC 1952) or zlib (RFC 1950) streams, for pictures
// embedded in particle files. Private to engine/render.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Decompresses a gzip or zlib stream into `out`. False (with `out` cleared) when `in` is neither
/// or is damaged; at most `maxOutput` bytes are produced, so a hostile stream cannot exhaust memory.
bool inflateCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxOutput = 64u << 20);

}  // namespace engine
