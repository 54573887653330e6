// Base64: the RFC 4648 vectors both ways, tolerated layout, refused garbage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Base64.h"

using engine::Base64::decode;
using engine::Base64::encode;

namespace {
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(Base64, RfcVectorsEncodeAndDecode) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(encode(bytes(plain)), coded);
        std::vector<uint8_t> out{1, 2, 3};
        ASSERT_TRUE(decode(coded, out)) << coded;
        EXPECT_EQ(out, bytes(plain)) << coded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n)), out;
        ASSERT_TRUE(decode(encode(part), out));
        EXPECT_EQ(out, part) << n;
    }
}

TEST(Base64, WhitespaceAndMissingPaddingAreTolerated) {
    const char* texts[] = {"Zm9v\nYmFy", "  Zm 9v\r\n\tYmFy\n", "Zm9vYg", "Zm9vYmE", "Zm9vYg==\n", "Zm9vYg = =  "};
    const std::string expected[] = {"foobar", "foobar", "foob", "fooba", "foob", "foob"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(decode(texts[i], out)) << texts[i];
        EXPECT_EQ(out, bytes(expected[i])) << texts[i];
    }
}

TEST(Base64, GarbageIsRefusedAndLeavesNothing) {
    const char* texts[] = {
        "Zm9v!",     // outside the alphabet
        "Zm-_",      // URL-safe alphabet is not ours
        "Z",         // one sextet cannot hold a byte
        "Zm9vY",     // the same after a full group
        "=Zm9v",     // padding first
        "Zg=A",      // data after padding
        "Zg==Zm9v",  // a second message glued on
        "Zm9v=",     // padding after a complete group
        "Zm9v\x80",  // high byte
    };
    for (const char* text : texts) {
        std::vector<uint8_t> out{9, 9};
        EXPECT_FALSE(decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}
