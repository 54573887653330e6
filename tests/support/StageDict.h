// A stage object's dictionary as the stage loader hands it over, for tests that build objects
// without a map.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"

namespace testsupport {

using Props = std::vector<std::pair<std::string, engine::Value>>;

inline engine::ValueMap stageDict(float x, float y, int tiledId, const Props& extra = {}) {
    engine::ValueMap dict;
    dict.set("x", engine::Value(static_cast<double>(x)));
    dict.set("y", engine::Value(static_cast<double>(y)));
    dict.set("tiledId", engine::Value(tiledId));
    for (const auto& [key, value] : extra) dict.set(key, value);
    return dict;
}

inline engine::Value text(const char* s) { return engine::Value(std::string(s)); }

}  // namespace testsupport
