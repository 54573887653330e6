#include "GuardedHttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DeadlineStream.h"

namespace server {
namespace {
// Handlers run on the thread of their connection's loop.
thread_local bool t_closeRequested = false;
}  // namespace

void GuardedHttpServer::closeAfterThisRequest() { t_closeRequested = true; }

bool GuardedHttpServer::widenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }

bool GuardedHttpServer::waitForNextRequest(DeadlineStream& stream) const {
    // In slices, so that a stopping server does not wait out every idle connection.
    const std::chrono::milliseconds slice{100};
    for (auto waited = std::chrono::milliseconds{0}; waited < m_limits.keepAlive; waited += slice) {
        if (!is_running()) return false;
        if (stream.waitForRequest(slice)) return true;
    }
    return false;
}

bool GuardedHttpServer::process_and_close_socket(int socket) {
    // httplib writes a head and its body apart: without this, each answer waits for a delayed ACK.
    int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    DeadlineStream stream(socket, m_limits.idleRead, m_limits.write);
    bool closed = false;
    t_closeRequested = false;
    for (size_t left = m_limits.requestsPerConnection; left > 0 && !closed && !t_closeRequested; --left) {
        if (!waitForNextRequest(stream)) break;
        stream.startRequest(m_limits.requestDeadline);
        if (!process_request(stream, left == 1 || !is_running(), closed, nullptr)) break;
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return true;
}

}  // namespace server
