/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters, each
 * character carrying six bits (a sextet). Decoding looks each character up in a table built at
 * compile time, gathers sextets in an integer and writes them out through flushQuad. Every failure
 * goes through fail, so a caller never sees partial output.
 */
#include "core/Base64.h"

#include <array>

namespace engine {
namespace Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers are negative to stay apart from the sextet values 0 … 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> table{};
    for (auto& t : table) t = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
    table['='] = kPad;
    return table;
}
constexpr std::array<int8_t, 256> kTable = makeTable();

// Emits the bytes held by `count` sextets accumulated in `bits` (count 2..4).
void flushQuad(uint32_t bits, int count, std::vector<uint8_t>& out) {
    // Shifts a short group up to the full 24 bits, so the bytes sit in the same places for each
    // count. "TQ" is 19 and 16: 19 * 64 + 16 = 1232, shifted by 12, has 77 ('M') as its top byte.
    bits <<= 6 * (4 - count);
    out.push_back(static_cast<uint8_t>(bits >> 16));
    if (count > 2) out.push_back(static_cast<uint8_t>(bits >> 8));
    if (count > 3) out.push_back(static_cast<uint8_t>(bits));
}

bool onlySpaceOrPadding(std::string_view rest) {
    for (char c : rest) {
        int8_t v = kTable[static_cast<uint8_t>(c)];
        if (v != kSpace && v != kPad) return false;
    }
    return true;
}

bool fail(std::vector<uint8_t>& out) {
    out.clear();
    return false;
}

}  // namespace

std::string encode(const uint8_t* bytes, size_t size) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        size_t n = size - i < 3 ? size - i : 3;
        uint32_t bits = uint32_t(bytes[i]) << 16;
        if (n > 1) bits |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) bits |= bytes[i + 2];
        // n bytes fill n + 1 characters, and '=' takes the rest: one byte gives two characters and
        // "==".
        for (size_t k = 0; k < 4; ++k) text.push_back(k <= n ? kAlphabet[(bits >> (18 - 6 * k)) & 63] : '=');
    }
    return text;
}

std::string encode(const std::vector<uint8_t>& bytes) { return encode(bytes.data(), bytes.size()); }

bool decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        int8_t v = kTable[static_cast<uint8_t>(text[i])];
        if (v == kSpace) continue;
        if (v == kInvalid) return fail(out);
        if (v == kPad) {
            // Padding only closes a group of two or three sextets, and nothing may follow it.
            if (count < 2 || !onlySpaceOrPadding(text.substr(i))) return fail(out);
            break;
        }
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            flushQuad(bits, 4, out);
            bits = 0;
            count = 0;
        }
    }
    // A lone sextet has 6 bits, too few for a byte.
    if (count == 1) return fail(out);
    if (count > 1) flushQuad(bits, count, out);
    return true;
}

}  // namespace Base64
}  // namespace engine
