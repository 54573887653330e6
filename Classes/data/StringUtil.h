// Number texts for labels.
#pragma once

#include <string>

namespace MLUtil {

class StringUtil {
public:
    /// The decimal value right-aligned in at least `width` characters, "0"-filled (never cut).
    static std::string zeroPadNumber(int value, int width);
    /// A downloaded name that may pick a file but never a path: no "/", "\\" or "..".
    static bool isPlainName(const std::string& name);
};

}  // namespace MLUtil
