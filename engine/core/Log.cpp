#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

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

// Opens the log for appending and learns how much it already holds. Caller holds g_mutex.
void openFile(const char* mode) {
    g_file = std::fopen(g_path.c_str(), mode);
    g_size = 0;
    if (!g_file) return;
    if (std::fseek(g_file, 0, SEEK_END) == 0) {
        long at = std::ftell(g_file);
        g_size = at > 0 ? static_cast<size_t>(at) : 0;
    }
}

// The file is full: it becomes the one old file (replacing the previous one) and a new one starts.
// Caller holds g_mutex.
void rotate() {
    std::fclose(g_file);
    std::string old = g_path + ".1";
    // If it cannot be renamed, start the file over rather than let it grow.
    openFile(std::rename(g_path.c_str(), old.c_str()) == 0 ? "a" : "w");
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
    if (!path.empty()) openFile("a");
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
