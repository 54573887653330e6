// Strict reading of numbers written as text (plist elements, TMX attributes, numeric strings).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
namespace NumberText {

/// Text without leading and trailing XML whitespace.
std::string_view trim(std::string_view text);

/// A whole signed decimal ("-12", "+7"), surrounding whitespace allowed; nothing else.
std::optional<int64_t> parseInteger(std::string_view text);

/// A finite decimal or exponent number ("1e+6", "-0.5", "3"); "nan", "inf" and overflow are refused.
std::optional<double> parseReal(std::string_view text);

/// Truncates toward zero, saturating at the int64 range (never undefined behaviour).
int64_t truncateToInt64(double value);

}  // namespace NumberText
}  // namespace engine
