// Number texts for labels, and the one printf-style formatter of the game.
#pragma once

#include <string>

namespace MLUtil {

class StringUtil {
public:
    /// The decimal value right-aligned in at least `width` characters, "0"-filled (never cut).
    static std::string zeroPadNumber(int value, int width);
    /// A downloaded name that may pick a file but never a path: no "/", "\\" or "..".
    static bool isPlainName(const std::string& name);
    /// printf into a string of whatever length the result needs (never cut); the compiler checks
    /// the arguments against `format`. "" when the C library refuses the format.
    static std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace MLUtil
