/*
 * Formats padded numbers and tests names for path parts.
 */
#include "data/StringUtil.h"

#include <cstdio>

namespace MLUtil {

std::string StringUtil::zeroPadNumber(int value, int width) {
    char text[64];
    // The limit of 40 keeps the result within the buffer; 7 at width 3 gives "007".
    int safeWidth = width < 0 ? 0 : (width > 40 ? 40 : width);
    std::snprintf(text, sizeof text, "%0*d", safeWidth, value);
    return text;
}

bool StringUtil::isPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace MLUtil
