// Appending flattened, tab-separated lines.
#include "TextLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace host {

// Works byte by byte, which leaves UTF-8 intact because these codes do not occur inside multi-byte
// characters. Each becomes one space, so "a\r\nb" turns into "a" and "b" with two spaces between.
std::string TextLine::flatten(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

bool TextLine::append(const std::string& path, const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        // Flattened per field, so the tabs added here are the only ones: {"a", "b\tc"} gives "a\tb
        // c".
        line += flatten(fields[i]);
    }
    line += "\n";
    std::string refusal;
    int fd = engine::FileUtils::openRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, false, refusal);
    if (fd < 0) {
        if (!refusal.empty()) engine::FileUtils::getInstance().tellRefused(path, refusal);
        else engine::log("TextLine: cannot append to %s", path.c_str());
        return false;
    }
    // One write of the whole line: appends of other writers never split it.
    ssize_t n;
    // An interrupted write that returns -1 has written nothing, so repeating it cannot double the
    // line.
    do n = ::write(fd, line.data(), line.size());
    while (n < 0 && errno == EINTR);
    ::close(fd);
    // A short write counts as failure; writing the rest separately could land after another
    // writer's line.
    if (n == static_cast<ssize_t>(line.size())) return true;
    engine::log("TextLine: cannot append to %s", path.c_str());
    return false;
}

}  // namespace host
