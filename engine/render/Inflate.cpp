#include "render/Inflate.h"

#include <array>

namespace engine {
namespace {
struct BitReader {
    const std::vector<uint8_t>& in;
    size_t pos;
    uint32_t bits = 0;
    int count = 0;
    bool overrun = false;

    uint32_t get(int n) {
        while (count < n) {
            if (pos >= in.size()) {
                overrun = true;
                return 0;
            }
            bits |= uint32_t(in[pos++]) << count;
            count += 8;
        }
        uint32_t v = bits & ((1u << n) - 1);
        bits >>= n;
        count -= n;
        return v;
    }
    void alignToByte() {
        bits = 0;
        count = 0;
    }
};

// Canonical Huffman code as counts per length and symbols in code order.
struct Huffman {
    std::array<uint16_t, 16> counts{};
    std::array<uint16_t, 320> symbols{};

    bool build(const uint8_t* lengths, int n) {
        counts.fill(0);
        for (int i = 0; i < n; ++i) counts[lengths[i]]++;
        counts[0] = 0;
        std::array<uint16_t, 16> offsets{};
        for (int len = 1; len < 16; ++len) offsets[len] = offsets[len - 1] + counts[len - 1];
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbols[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }
    int decode(BitReader& br) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= static_cast<int>(br.get(1));
            int c = counts[len];
            if (code - c < first) return symbols[index + (code - first)];
            index += c;
            first = (first + c) << 1;
            code <<= 1;
            if (br.overrun) return -1;
        }
        return -1;
    }
};

constexpr uint16_t kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateCodes(BitReader& br, const Huffman& lit, const Huffman& dist, std::vector<uint8_t>& out, size_t max) {
    while (true) {
        int sym = lit.decode(br);
        if (sym < 0 || br.overrun) return false;
        if (sym < 256) {
            if (out.size() >= max) return false;
            out.push_back(static_cast<uint8_t>(sym));
            continue;
        }
        if (sym == 256) return true;
        sym -= 257;
        if (sym >= 29) return false;
        size_t len = kLenBase[sym] + br.get(kLenExtra[sym]);
        int d = dist.decode(br);
        if (d < 0 || d >= 30) return false;
        size_t back = kDistBase[d] + br.get(kDistExtra[d]);
        if (br.overrun || back > out.size() || out.size() + len > max) return false;
        for (size_t i = 0; i < len; ++i) out.push_back(out[out.size() - back]);
    }
}

bool fixedTables(Huffman& lit, Huffman& dist) {
    uint8_t l[288];
    for (int i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    uint8_t d[30];
    for (auto& x : d) x = 5;
    return lit.build(l, 288) && dist.build(d, 30);
}

bool dynamicTables(BitReader& br, Huffman& lit, Huffman& dist) {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int hlit = static_cast<int>(br.get(5)) + 257, hdist = static_cast<int>(br.get(5)) + 1;
    int hclen = static_cast<int>(br.get(4)) + 4;
    uint8_t codeLengths[19] = {};
    for (int i = 0; i < hclen; ++i) codeLengths[kOrder[i]] = static_cast<uint8_t>(br.get(3));
    Huffman lengthCode;
    lengthCode.build(codeLengths, 19);
    uint8_t lengths[320] = {};
    for (int n = 0; n < hlit + hdist;) {
        int sym = lengthCode.decode(br);
        if (sym < 0 || br.overrun) return false;
        if (sym < 16) {
            lengths[n++] = static_cast<uint8_t>(sym);
            continue;
        }
        if (sym == 16 && n == 0) return false;
        uint8_t value = sym == 16 ? lengths[n - 1] : 0;
        int repeat = sym == 16 ? 3 + static_cast<int>(br.get(2)) : sym == 17 ? 3 + static_cast<int>(br.get(3))
                                                                             : 11 + static_cast<int>(br.get(7));
        if (n + repeat > hlit + hdist) return false;
        while (repeat--) lengths[n++] = value;
    }
    return lit.build(lengths, hlit) && dist.build(lengths + hlit, hdist);
}

bool inflateRaw(BitReader& br, std::vector<uint8_t>& out, size_t max) {
    bool last = false;
    while (!last) {
        last = br.get(1) != 0;
        uint32_t type = br.get(2);
        if (br.overrun) return false;
        if (type == 0) {
            br.alignToByte();
            if (br.pos + 4 > br.in.size()) return false;
            size_t len = br.in[br.pos] | (br.in[br.pos + 1] << 8);
            br.pos += 4;
            if (br.pos + len > br.in.size() || out.size() + len > max) return false;
            out.insert(out.end(), br.in.begin() + static_cast<long>(br.pos), br.in.begin() + static_cast<long>(br.pos + len));
            br.pos += len;
            continue;
        }
        Huffman lit, dist;
        bool ok = type == 1 ? fixedTables(lit, dist) : type == 2 ? dynamicTables(br, lit, dist) : false;
        if (!ok || !inflateCodes(br, lit, dist, out, max)) return false;
    }
    return true;
}

// Offset of the deflate data after a gzip header, or 0 when the header is bad.
size_t gzipDataStart(const std::vector<uint8_t>& in) {
    if (in.size() < 18 || in[2] != 8) return 0;
    uint8_t flags = in[3];
    size_t p = 10;
    if (flags & 4) p += 2 + (in[10] | (in[11] << 8));
    for (int bit : {8, 16}) {
        if (!(flags & bit)) continue;
        while (p < in.size() && in[p]) ++p;
        ++p;
    }
    if (flags & 2) p += 2;
    return p < in.size() ? p : 0;
}
}  // namespace

bool inflateCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxOutput) {
    out.clear();
    size_t start = 0;
    if (in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b) start = gzipDataStart(in);
    else if (in.size() >= 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0) start = 2;
    if (start == 0) return false;
    BitReader br{in, start};
    if (inflateRaw(br, out, maxOutput)) return true;
    out.clear();
    return false;
}

}  // namespace engine
