/*
 * Builds strings with printf formatting and tests downloaded names; formatText and zeroPadNumber
 * both end in formatList.
 */
#include "data/StringUtil.h"

#include <cstdarg>
#include <cstdio>

namespace MLUtil {

namespace {
// Measures first, then writes into a string of exactly that size.
std::string formatList(const char* format, va_list args) {
    // vsnprintf uses up the list it is given, so measuring needs a copy.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return "";
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is the terminator, which lands on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
}  // namespace

std::string StringUtil::formatText(const char* format, ...) {
    if (!format) return "";
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return text;
}

std::string StringUtil::zeroPadNumber(int value, int width) {
    // A negative width would mean left alignment to printf. For width 3, 7 gives "007" and 1234
    // stays "1234".
    int safeWidth = width < 0 ? 0 : (width > 40 ? 40 : width);
    return formatText("%0*d", safeWidth, value);
}

bool StringUtil::isPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace MLUtil
