/*
 * Reads numbers strictly: both parsers trim, drop one leading plus and require from_chars to use
 * up all that remains, so "12px" yields nothing instead of 12. from_chars ignores the locale, so
 * the decimal separator is always a point.
 */
#include "plist/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace NumberText {

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

namespace {
// from_chars refuses a leading '+', which hand-written files use now and then.
std::string_view dropPlus(std::string_view text) {
    // "+-5" keeps its plus so that from_chars refuses it, instead of reading it as -5. A lone "+"
    // is refused the same way.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') return text.substr(1);
    return text;
}
}  // namespace

std::optional<int64_t> parseInteger(std::string_view text) {
    text = dropPlus(trim(text));
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too large a number sets ec; trailing characters leave end short of the text's end.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = dropPlus(trim(text));
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars itself accepts "inf" and "nan".
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

int64_t truncateToInt64(double value) {
    // NaN would pass both range tests below, and casting it is undefined.
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace NumberText
}  // namespace engine
