// WebHelperProcess: the game's end of the web-view helper (pelto-webview). Starts it on one end
// of a socket pair, writes and reads without ever blocking, and notices when it dies or stops
// answering. Main thread only; no threads of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "web/WebViewProtocol.h"

namespace engine {

class WebHelperProcess {
public:
    using Clock = std::chrono::steady_clock;

    WebHelperProcess() = default;
    ~WebHelperProcess();
    WebHelperProcess(const WebHelperProcess&) = delete;
    WebHelperProcess& operator=(const WebHelperProcess&) = delete;

    /// The helper program: $PELTO_WEBVIEW_HELPER, else "pelto-webview" beside this executable.
    static std::string defaultHelperPath();

    /// Starts the program. False (with the reason in `error`) when it cannot be started.
    bool start(const std::string& program, std::string& error);
    bool isRunning() const { return m_pid > 0; }
    pid_t getPid() const { return m_pid; }

    /// Queues a message; it goes out over the next polls. Dropped when the helper is not running.
    void send(std::vector<uint8_t> message);
    /// Moves bytes both ways, answers nothing itself. Returns the whole messages that arrived.
    /// When the helper has died, hung (no answer to a ping within the timeout) or sent garbage,
    /// it is stopped and `lostReason` says why; isRunning() is false from then on.
    std::vector<std::vector<uint8_t>> poll(std::string& lostReason);
    /// Time allowed for an answer to a ping (the first Ready may take up to 30 s).
    void setResponseTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    /// Asks the helper to quit, then makes sure it is gone and reaped.
    void stop();

private:
    bool flushOutgoing();
    bool readIncoming(std::vector<std::vector<uint8_t>>& messages);
    void checkAlive(std::string& lostReason);
    void kill();

    pid_t m_pid = -1;
    int m_fd = -1;
    webproto::Framer m_framer;
    std::deque<std::vector<uint8_t>> m_outgoing;
    size_t m_outgoingAt = 0;     // bytes of the front message already written
    size_t m_outgoingBytes = 0;  // queued, not yet written
    std::chrono::milliseconds m_timeout{10000};
    Clock::time_point m_lastHeard;
    Clock::time_point m_lastPing;
    Clock::time_point m_lastPoll;
    uint32_t m_pingId = 0;
    bool m_pingOutstanding = false;
    bool m_ready = false;  // the helper said Ready: GTK and WebKit are up
};

}  // namespace engine
