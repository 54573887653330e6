// DeadlineStream: one connection's socket for httplib, with a deadline on reading a request.
// httplib alone times out a silent peer but not one that trickles a byte a second; here the
// whole request (head and body) must arrive within the deadline, or the read fails.
#pragma once

#include <httplib.h>

#include <chrono>

namespace server {

class DeadlineStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int socket, std::chrono::milliseconds idleRead, std::chrono::milliseconds write)
        : m_socket(socket), m_idleRead(idleRead), m_write(write) {}

    /// Starts the clock for the next request.
    void startRequest(std::chrono::milliseconds allowed) { m_deadline = Clock::now() + allowed; }
    /// Waits up to `wait` for the next request to begin; false when none came.
    bool waitForRequest(std::chrono::milliseconds wait) const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return m_socket; }

private:
    bool poll(short events, std::chrono::milliseconds wait) const;
    std::chrono::milliseconds readWait() const;

    int m_socket;
    std::chrono::milliseconds m_idleRead;
    std::chrono::milliseconds m_write;
    Clock::time_point m_deadline = Clock::now();
    // httplib reads a request head a byte at a time: one recv fills this instead.
    char m_buffer[4096];
    size_t m_begin = 0, m_end = 0;
};

}  // namespace server
