// The engine's log: printf-style lines to stderr and to a log file in the data folder. The file
// is capped: when the next line would take it past the limit it becomes "<file>.1" (replacing the
// older one) and a new file starts, so a long-lived data folder never fills the disk.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Writes one line (a newline is added when missing). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace Log {
constexpr size_t kDefaultFileLimit = 1024 * 1024;
/// Also appends every later line to this file ("" stops file logging).
void setFile(const std::string& path);
/// Size at which the file is rotated (0 restores the default of 1 MiB).
void setFileLimit(size_t bytes);
/// Silences stderr output (the file still gets every line); tests use it to keep output short.
void setQuiet(bool quiet);
/// Installs a hook that sees every line (tests capture log output with it); nullptr removes it.
void setSink(void (*sink)(const std::string& line, void* user), void* user);
}  // namespace Log

}  // namespace engine
