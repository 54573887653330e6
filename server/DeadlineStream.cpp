/*
 * Reads and writes one connection's socket, waiting in poll() with a time limit before each
 * transfer. read() serves from m_buffer and goes to the socket only when that is empty; the wait
 * is then capped by both the idle limit and the time left until m_deadline. Bytes of a following
 * request may stay in the buffer, so the waits for input look there before they poll.
 * startRequest() has to set a new deadline before each request is read.
 */
#include "DeadlineStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace server {
namespace {
void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {0};
    if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}
}  // namespace

bool DeadlineStream::poll(short events, std::chrono::milliseconds wait) const {
    pollfd p{m_socket, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or error counts as ready: the recv or send that follows reports it at once.
        return n > 0 && (p.revents & (events | POLLHUP | POLLERR));
    }
}

std::chrono::milliseconds DeadlineStream::readWait() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    // With 1200 ms to the deadline and an idle limit of 3000 the wait is 1200; past the deadline
    // it is negative, which poll() raises to 0.
    return std::min(left, m_idleRead);
}

bool DeadlineStream::waitForRequest(std::chrono::milliseconds wait) const {
    return m_begin < m_end || poll(POLLIN, wait);
}

bool DeadlineStream::is_readable() const { return m_begin < m_end || poll(POLLIN, readWait()); }

bool DeadlineStream::is_writable() const { return poll(POLLOUT, m_write); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
    if (m_begin == m_end) {
        if (Clock::now() >= m_deadline || !poll(POLLIN, readWait())) return -1;
        ssize_t n;
        do n = ::recv(m_socket, m_buffer, sizeof m_buffer, 0);
        while (n < 0 && errno == EINTR);
        // 0 means the peer closed; the buffer stays marked empty.
        if (n <= 0) return n;
        m_begin = 0;
        m_end = static_cast<size_t>(n);
    }
    size_t count = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, count);
    m_begin += count;
    return static_cast<ssize_t>(count);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t n;
    // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which by default ends
    // the process. send may take fewer than size bytes; the count goes back to the caller.
    do n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
}

}  // namespace server
