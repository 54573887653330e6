// Reads the rows of a table property list: a dictionary with "dataNum" (a count as text) and
// "dict", whose entries "data1" … "data<count>" are arrays of text values.
#pragma once

#include <string>
#include <vector>

class PlistRowReader {
public:
    /// One list of values per entry, in entry order; an absent entry gives an empty list.
    /// An unreadable file gives no rows and one log line (from the engine's plist reader).
    static std::vector<std::vector<std::string>> read(const std::string& path);
};
