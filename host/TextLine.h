// TextLine: one-line records in the data folder's text files (analytics, reminders).
#pragma once

#include <string>
#include <vector>

namespace host {

class TextLine {
public:
    /// The text with tabs and line breaks turned into spaces, so it stays one field of one line.
    static std::string flatten(const std::string& text);
    /// Appends "<fields joined by tabs>\n" to the file. False (logged) when it cannot be written.
    static bool append(const std::string& path, const std::vector<std::string>& fields);
};

}  // namespace host
