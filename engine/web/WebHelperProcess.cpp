// The helper process's lifetime and the non-blocking byte pump between it and the game.
#include "web/WebHelperProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

namespace {
// More queued than this means the helper stopped reading: it is treated as hung.
constexpr size_t kMaxQueued = 48u * 1024u * 1024u;
constexpr auto kStartupTimeout = std::chrono::milliseconds(30000);
constexpr auto kPingInterval = std::chrono::milliseconds(1000);
// A page leaving with its scene may stall the frame loop at most this long before the helper is killed.
constexpr auto kQuitGrace = std::chrono::milliseconds(100);

std::string executableDir() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    // readlink adds no terminator, so the string is built from the returned length. For
    // /opt/game/run the last slash is at index 9, which gives /opt/game.
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}
}  // namespace

WebHelperProcess::~WebHelperProcess() { stop(); }

std::string WebHelperProcess::defaultHelperPath() {
    const char* configured = std::getenv("PELTO_WEBVIEW_HELPER");
    // A variable that is set but empty counts as unset.
    if (configured && *configured) return configured;
    return executableDir() + "/pelto-webview";
}

bool WebHelperProcess::start(const std::string& program, std::string& error) {
    // Ends any earlier helper and empties the queue, so the new one does not receive the tail of a
    // half-sent message.
    stop();
    if (access(program.c_str(), X_OK) != 0) {
        error = program + ": " + std::strerror(errno);
        return false;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::string("socketpair: ") + std::strerror(errno);
        return false;
    }
    // The helper's end goes to fd 3 of the child; keep it off 3 here so dup2 really copies it.
    const int childEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    close(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at 3 does not carry the close-on-exec flag and so survives into the helper, while
    // the original socket descriptors close at exec.
    posix_spawn_file_actions_adddup2(&actions, childEnd, 3);
    // The game's standard output carries only the game's own lines.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string fdArg = "3";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--fd"), fdArg.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The game must not keep the helper's end open: recv would then see no end of stream after the
    // helper exits.
    close(childEnd);
    if (rc != 0) {
        close(ends[0]);
        // posix_spawn returns its error code instead of setting errno, hence rc here.
        error = program + ": " + std::strerror(rc);
        return false;
    }
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_fd = ends[0];
    m_pid = pid;
    m_framer = webproto::Framer();
    m_lastHeard = m_lastPing = m_lastPoll = Clock::now();
    m_pingOutstanding = false;
    // Gives each new helper the longer startup allowance in checkAlive until its own Ready
    // arrives.
    m_ready = false;
    return true;
}

void WebHelperProcess::send(std::vector<uint8_t> message) {
    if (!isRunning()) return;
    // Nothing is written yet; flushOutgoing does that during poll and checks this total against
    // kMaxQueued.
    m_outgoingBytes += message.size();
    m_outgoing.push_back(std::move(message));
}

// Reads, then writes, then checks the process, stopping at the first step that fails. Pass
// lostReason in empty, since any text in it at the end kills the helper. Messages that arrived
// before the loss are still returned.
std::vector<std::vector<uint8_t>> WebHelperProcess::poll(std::string& lostReason) {
    std::vector<std::vector<uint8_t>> messages;
    if (!isRunning()) return messages;
    // A pause longer than half the timeout restarts the silence count: with 10000 ms, polls 6 s
    // apart restart it and polls 4 s apart do not.
    const auto now = Clock::now();
    // Time when nobody polled says nothing about the helper: start counting afresh.
    if (now - m_lastPoll > m_timeout / 2) m_lastHeard = now;
    m_lastPoll = now;
    if (!readIncoming(messages)) {
        lostReason = m_framer.broken() ? "the page helper sent a malformed message" : "the page helper ended";
    } else if (!flushOutgoing()) {
        lostReason = "the page helper stopped reading";
    } else {
        checkAlive(lostReason);
    }
    if (!lostReason.empty()) kill();
    return messages;
}

bool WebHelperProcess::readIncoming(std::vector<std::vector<uint8_t>>& messages) {
    uint8_t buffer[256 * 1024];
    for (;;) {
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_framer.append(buffer, static_cast<size_t>(n));
            m_lastHeard = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 is end of stream and leaves this false; only "would block" means the
        // connection is still up with nothing more to read.
        const bool open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // Unpacked even after end of stream, so the last messages of a helper that has quit still
        // reach the caller.
        while (auto body = m_framer.next()) {
            if (body->size() && body->front() == static_cast<uint8_t>(webproto::Kind::Pong)) m_pingOutstanding = false;
            if (body->size() && body->front() == static_cast<uint8_t>(webproto::Kind::Ready)) m_ready = true;
            messages.push_back(std::move(*body));
        }
        return open && !m_framer.broken();
    }
}

bool WebHelperProcess::flushOutgoing() {
    while (!m_outgoing.empty()) {
        const auto& front = m_outgoing.front();
        const ssize_t n = ::send(m_fd, front.data() + m_outgoingAt, front.size() - m_outgoingAt,
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) return false;
        // The socket may take only part of a message. If 600 of 1000 bytes go out, m_outgoingAt
        // becomes 600 and the next write sends the remaining 400; the message leaves the queue
        // once all 1000 are written.
        m_outgoingAt += static_cast<size_t>(n);
        m_outgoingBytes -= static_cast<size_t>(n);
        if (m_outgoingAt == front.size()) {
            m_outgoing.pop_front();
            m_outgoingAt = 0;
        }
    }
    // Judged after writing, so only bytes the socket would not take count against the limit.
    return m_outgoingBytes <= kMaxQueued;
}

void WebHelperProcess::checkAlive(std::string& lostReason) {
    int status = 0;
    // With WNOHANG this returns 0 while the helper runs. A match also reaps it, so m_pid is
    // cleared to keep kill() from signalling a process number the system may have given away
    // again.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        lostReason = "the page helper ended";
        return;
    }
    const auto now = Clock::now();
    // Starting GTK and WebKit on a busy machine may take a while; after that answers come quickly.
    if (now - m_lastHeard > (m_ready ? m_timeout : std::max(m_timeout, kStartupTimeout))) {
        lostReason = "the page helper stopped answering";
        return;
    }
    // One ping waits for its answer at a time. It is queued after this poll's flush, so it goes
    // out with the next poll. Any received bytes refresh m_lastHeard, not just a Pong.
    if (!m_pingOutstanding && now - m_lastPing >= kPingInterval) {
        m_pingOutstanding = true;
        send(webproto::Writer(webproto::Kind::Ping).u32(++m_pingId).finish());
    }
    if (now - m_lastPing >= kPingInterval) m_lastPing = now;
}

void WebHelperProcess::stop() {
    if (m_fd >= 0 && m_pid > 0) {
        auto quit = webproto::Writer(webproto::Kind::Quit).finish();
        (void)::send(m_fd, quit.data(), quit.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    if (m_fd >= 0) close(m_fd);  // end of stream: the helper quits by itself too
    m_fd = -1;
    // The helper has 100 ms to leave by itself, looked at about every 5 ms; kill() then ends it if
    // it is still there.
    const auto deadline = Clock::now() + kQuitGrace;
    while (m_pid > 0 && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) m_pid = -1;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill();
}

// Also the common cleanup: stop() calls it after the helper has already been reaped, when m_pid is
// -1 and only the socket and queue are left to reset.
void WebHelperProcess::kill() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        // Waits until the killed process is reaped, so it does not linger as a zombie; a signal
        // that interrupts the wait just repeats it.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    }
    m_pid = -1;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_outgoing.clear();
    m_outgoingAt = m_outgoingBytes = 0;
}

}  // namespace engine
