// Test support for web pages: a loopback HTTP server that serves pages with their real content
// types, a closed port, and a bounded wait that keeps the frame loop turning.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/Harness.h"

namespace webtest {

class PageServer {
public:
    /// Port 0: any free port.
    explicit PageServer(int port = 0) {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_pages.find(req.path);
            if (it == m_pages.end()) {
                res.status = 404;
                return;
            }
            ++m_hits[req.path];
            res.set_content(it->second.body, it->second.type);
        });
        m_port = port;
        if (port == 0) m_port = m_server.bind_to_any_port("127.0.0.1");
        else m_server.bind_to_port("127.0.0.1", port);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PageServer() {
        m_server.stop();
        m_thread.join();
    }
    void page(const std::string& path, std::string body, std::string type = "text/html; charset=utf-8") {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages[path] = {std::move(body), std::move(type)};
    }
    /// How many times a page was served.
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hits[path];
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int port() const { return m_port; }

private:
    struct Page {
        std::string body, type;
    };
    httplib::Server m_server;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::map<std::string, int> m_hits;
    std::thread m_thread;
};

/// A loopback port nothing listens on (bound, then closed): connections are refused at once.
inline int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

/// Advances frames (with a short real pause, as the helper works in real time) until `done`
/// holds or `seconds` of real time have passed.
inline bool pumpUntil(testsupport::Harness& harness, const std::function<bool()>& done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Pumps for a while of real time (to show that something does not happen).
inline void pumpFor(testsupport::Harness& harness, double seconds) {
    pumpUntil(harness, [] { return false; }, seconds);
}

}  // namespace webtest
