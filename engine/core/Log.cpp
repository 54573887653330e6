#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_quiet = false;
void (*g_sink)(const std::string&, void*) = nullptr;
void* g_sinkUser = nullptr;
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
    if (g_file) {
        std::fputs(line.c_str(), g_file);
        std::fflush(g_file);
    }
    if (g_sink) g_sink(line, g_sinkUser);
}

namespace Log {
void setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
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
