// Appending flattened, tab-separated lines.
#include "TextLine.h"

#include <fstream>

#include "core/Log.h"

namespace host {

std::string TextLine::flatten(const std::string& text) {
    std::string out = text;
    // Each character is replaced one for one, so the length stays the same and "\r\n" turns into
    // two spaces.
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

bool TextLine::append(const std::string& path, const std::vector<std::string>& fields) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        engine::log("TextLine: cannot append to %s", path.c_str());
        return false;
    }
    // Flattening each field leaves tabs only as separators. An empty list still writes an empty
    // line.
    for (size_t i = 0; i < fields.size(); ++i) out << (i ? "\t" : "") << flatten(fields[i]);
    out << "\n";
    return static_cast<bool>(out);
}

}  // namespace host
