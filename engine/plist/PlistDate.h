// Plist dates: ISO 8601 "YYYY-MM-DDTHH:MM:SSZ" to seconds since the epoch.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
namespace PlistDate {

/// Seconds since 1970-01-01T00:00:00Z, or nothing when the text is not that exact form or names
/// an impossible calendar day or time.
std::optional<int64_t> parse(std::string_view text);

}  // namespace PlistDate
}  // namespace engine
