// Collects engine log lines for the lifetime of the object (and keeps them off stderr).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() {
        engine::Log::setQuiet(true);
        engine::Log::setSink(&LogCapture::collect, this);
    }
    ~LogCapture() {
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    static void collect(const std::string& line, void* self) { static_cast<LogCapture*>(self)->m_lines.push_back(line); }
    std::vector<std::string> m_lines;
};
