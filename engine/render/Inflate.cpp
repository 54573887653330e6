#include "render/Inflate.h"

#include <zlib.h>

namespace engine {

bool inflateCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxOutput) {
    out.clear();
    if (in.empty()) return false;
    z_stream zs{};
    // 15 + 32: a zlib or a gzip header, detected by zlib itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // A hostile stream cannot exhaust memory.
        if (out.size() > maxOutput) rc = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

}  // namespace engine
