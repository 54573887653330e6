// GuardedHttpServer: httplib's server with the connection loop of our own, so that every request
// reads through a DeadlineStream (slow clients are cut) and an idle keep-alive ends in time.
#pragma once

#include <httplib.h>

#include <chrono>

namespace server {

struct ConnectionLimits {
    std::chrono::milliseconds requestDeadline{5000};
    std::chrono::milliseconds idleRead{3000};
    std::chrono::milliseconds write{5000};
    std::chrono::milliseconds keepAlive{5000};
    // A client that keeps its connection is served until it goes quiet for `keepAlive`.
    size_t requestsPerConnection = 1000000;
};

class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits) : m_limits(limits) {}

    /// Called from a handler: the connection ends after this answer (its unread body must not
    /// be taken for the next request).
    static void closeAfterThisRequest();
    /// httplib listens with a backlog of 5: a burst of new players would wait a second for a
    /// SYN to be sent again. Called after binding.
    bool widenBacklog(int backlog);

private:
    bool process_and_close_socket(int socket) override;
    bool waitForNextRequest(class DeadlineStream& stream) const;

    ConnectionLimits m_limits;
};

}  // namespace server
