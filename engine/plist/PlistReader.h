// Reads XML property lists (physics bodies, sprite sheets, particles) into a Value tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plist/Value.h"

namespace engine {

/// Every reader returns the root object, or a null Value after writing exactly one log line when the
/// input is missing, not XML, not a plist or holds a malformed element. Nothing throws.
class PlistReader {
public:
    /// Finds the file through the search paths of FileUtils.
    static Value readFile(const std::string& filename);
    /// `origin` names the source in the log line.
    static Value readData(const uint8_t* bytes, size_t size, const std::string& origin = "(memory)");
    static Value readString(std::string_view text, const std::string& origin = "(memory)");
    /// The root dict of a file; empty (and one log line) when it is missing or not a dict.
    static ValueMap readDictFile(const std::string& filename);
};

}  // namespace engine
