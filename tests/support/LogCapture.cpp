/*
 * Gathers log lines through the engine's single sink: start registers a static function with this
 * object as its context, sink appends each line it gets to m_lines, and the count methods search
 * that list.
 */
#include "support/LogCapture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace testsupport {

LogCapture::LogCapture(Echo echo) : m_echo(echo) {
    if (m_echo == Echo::kQuiet) engine::Log::setQuiet(true);
    start();
}

LogCapture::~LogCapture() {
    stop();
    if (m_echo == Echo::kQuiet) engine::Log::setQuiet(false);
}

void LogCapture::start() {
    // The log keeps a raw pointer to this object, which is why the destructor calls stop and the
    // class cannot be copied.
    engine::Log::setSink(&LogCapture::sink, this);
    m_listening = true;
}

void LogCapture::stop() {
    if (!m_listening) return;
    engine::Log::setSink(nullptr, nullptr);
    m_listening = false;
}

// An empty part matches every line, because find returns 0 for it.
size_t LogCapture::count(const std::string& part) const {
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

int LogCapture::countLines(const std::string& text) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const std::string& l) { return l == text || l == text + "\n"; }));
}

void LogCapture::sink(const std::string& line, void* self) {
    static_cast<LogCapture*>(self)->m_lines.push_back(line);
}

}  // namespace testsupport
