#include "core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/FileUtils.h"

namespace engine {
namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
std::string g_path;
size_t g_size = 0;
size_t g_limit = Log::kDefaultFileLimit;
bool g_quiet = false;
void (*g_sink)(const std::string&, void*) = nullptr;
void* g_sinkUser = nullptr;

// A line of the log about the log file itself: it cannot go to that file. Caller holds g_mutex.
void tellWithoutFile(const std::string& text) {
    std::string line = text + "\n";
    if (!g_quiet) std::fputs(line.c_str(), stderr);
    if (g_sink) g_sink(line, g_sinkUser);
}

// Opens the log for appending and learns how much it already holds; anything but a regular file
// (a FIFO would block the launch, a device swallow every line) is refused with one line. Caller
// holds g_mutex.
void openFile() {
    g_file = nullptr;
    g_size = 0;
    std::string refusal;
    int fd = FileUtils::openRegularFile(g_path, O_WRONLY | O_CREAT | O_APPEND, false, refusal);
    if (fd < 0) {
        if (!refusal.empty()) tellWithoutFile(FileUtils::refusalLine(g_path, refusal));
        return;
    }
    g_file = ::fdopen(fd, "a");
    if (!g_file) {
        ::close(fd);
        return;
    }
    if (std::fseek(g_file, 0, SEEK_END) == 0) {
        long at = std::ftell(g_file);
        g_size = at > 0 ? static_cast<size_t>(at) : 0;
    }
}

// The file is full: it becomes the one old file (replacing the previous one) and a new one starts.
// When the old one cannot be replaced, the full file is kept as it is and this run stops writing
// to it: truncating it would lose the very lines that tell what went wrong. Caller holds g_mutex.
void rotate() {
    std::string old = g_path + ".1";
    std::string kind = FileUtils::specialFileKind(old);
    bool renamed = kind.empty() && std::rename(g_path.c_str(), old.c_str()) == 0;
    std::string why = kind.empty() ? std::strerror(errno) : kind;
    std::fclose(g_file);
    g_file = nullptr;
    if (renamed) {
        openFile();
        return;
    }
    tellWithoutFile(old + " cannot be replaced (" + why + "): " + g_path +
                    " is kept as it is and this run writes no more lines to it");
}

void writeToFile(const std::string& line) {
    if (!g_file) return;
    if (g_size > 0 && g_size + line.size() > g_limit) rotate();
    if (!g_file) return;
    std::fputs(line.c_str(), g_file);
    std::fflush(g_file);
    g_size += line.size();
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    if (line.empty() || line.back() != '\n') line.push_back('\n');

    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_quiet) std::fputs(line.c_str(), stderr);
    writeToFile(line);
    if (g_sink) g_sink(line, g_sinkUser);
}

namespace Log {
void setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_path = path;
    if (!path.empty()) openFile();
}
void setFileLimit(size_t bytes) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_limit = bytes > 0 ? bytes : kDefaultFileLimit;
}
void setQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quiet = quiet;
}
void setSink(void (*sink)(const std::string&, void*), void* user) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = sink;
    g_sinkUser = user;
}
}  // namespace Log

}  // namespace engine
