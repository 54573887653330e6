// Feeds arbitrary bytes to the property-list reader and walks whatever tree comes back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/plist/PlistReader.h"

namespace {
// Touches every getter so conversions of odd values run under the sanitizers too.
size_t walk(const engine::Value& v) {
    size_t n = v.asString().size() + static_cast<size_t>(v.asInt() & 1) + (v.asBool() ? 1 : 0);
    n += static_cast<size_t>(v.asDouble() != 0) + v.asData().size() + v.asDate().text.size();
    for (const auto& item : v.asVector()) n += walk(item);
    for (const auto& [key, item] : v.asMap()) n += key.size() + walk(item) + v[key].size();
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    engine::Value root = engine::PlistReader::readData(data, size, "fuzz");
    volatile size_t sink = walk(root);
    // The same bytes as Base64 text: decode must refuse or give bytes that encode back to them.
    std::vector<uint8_t> bytes;
    if (engine::Base64::decode(std::string_view(reinterpret_cast<const char*>(data), size), bytes)) {
        std::vector<uint8_t> again;
        if (!engine::Base64::decode(engine::Base64::encode(bytes), again) || again != bytes) __builtin_trap();
    }
    (void)sink;
    return 0;
}
