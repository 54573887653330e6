// The one log capture of the tests: every engine log line while it listens, optionally kept off
// stderr so a test that expects failures prints none of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    enum class Echo { kStderr, kQuiet };

    /// Listens from the start; kQuiet also silences stderr until the capture ends.
    explicit LogCapture(Echo echo = Echo::kStderr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Takes the log's sink (again); a capture made later takes it from this one.
    void start();
    /// Gives the sink back if this capture holds it.
    void stop();
    void clear() { m_lines.clear(); }

    const std::vector<std::string>& lines() const { return m_lines; }
    /// Lines holding `part` anywhere.
    bool contains(const std::string& part) const { return count(part) > 0; }
    size_t count(const std::string& part) const;
    /// Lines equal to `text` once the newline the log adds is taken off.
    int countLines(const std::string& text) const;

private:
    static void sink(const std::string& line, void* self);

    std::vector<std::string> m_lines;
    Echo m_echo;
    bool m_listening = false;
};

}  // namespace testsupport
