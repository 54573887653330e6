// The engine's log: printf-style lines to stderr and to a log file in the data folder.
#pragma once

#include <string>

namespace engine {

/// Writes one line (a newline is added when missing). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace Log {
/// Also appends every later line to this file ("" stops file logging).
void setFile(const std::string& path);
/// Silences stderr output (the file still gets every line); tests use it to keep output short.
void setQuiet(bool quiet);
/// Installs a hook that sees every line (tests capture log output with it); nullptr removes it.
void setSink(void (*sink)(const std::string& line, void* user), void* user);
}  // namespace Log

}  // namespace engine
