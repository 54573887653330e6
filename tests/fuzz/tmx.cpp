// Feeds arbitrary bytes to the TMX reader and reads every object the way the stage loader does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/tmx/TMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    auto map = engine::TMXMapInfo::createWithXML(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // An unreadable map must come back empty.
    if (!map.isValid() && !map.getObjectGroups().empty()) __builtin_trap();
    volatile float sink = map.getMapHeightInPixels();
    for (const auto& group : map.getObjectGroups()) {
        for (const auto& object : group.getObjects()) {
            sink = sink + map.getObjectPositionYUp(object.asMap(), group).y;
            for (const auto& point : object["points"].asVector()) sink = sink + float(point["x"].asInt());
            for (const auto& [key, value] : object.asMap()) sink = sink + float(key.size() + value.asString().size());
        }
    }
    (void)sink;
    return 0;
}
