// A loopback HTTP server, a port that never completes a connection, and a main thread to pump.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"

namespace datatest {

// A loopback HTTP server on 127.0.0.1 (cpp-httplib) that answers GET requests by path.
class LoopbackServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    using Handler = std::function<Answer()>;

    LoopbackServer() {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer reply{404, ""};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_handlers.find(req.path);
                if (it != m_handlers.end()) reply = it->second();
            }
            res.status = reply.status;
            if (isEndless(req.path)) {
                streamForever(res);
                return;
            }
            res.set_content(reply.body, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    /// Answers GET `path` with what `handler` returns at the time of the request.
    void on(const std::string& path, Handler handler) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handlers[path] = std::move(handler);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    /// Answers GET `path` with a body that never ends (chunked, no length announced).
    void onEndless(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_endless.push_back(path);
    }

private:
    bool isEndless(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_endless.begin(), m_endless.end(), path) != m_endless.end();
    }
    void streamForever(httplib::Response& res) {
        res.status = 200;
        res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, '7');
            return m_server.is_running() && sink.write(chunk.data(), chunk.size());
        });
    }

    httplib::Server m_server;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::vector<std::string> m_endless;
    std::thread m_thread;
};

// A port whose connections complete (the kernel accepts them into the backlog) but that never
// reads a request nor answers: a server that accepts and then stays silent.
class SilentServer {
public:
    SilentServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listen(m_listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(m_listener); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listener = -1;
    int m_port = 0;
};

// A listening socket whose accept queue is full and never drained: a new connection attempt
// gets no answer, so only the connect timeout ends it.
class StalledPort {
public:
    StalledPort() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listen(m_listener, 0);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (int i = 0; i < 4; ++i) {
            int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            // Non-blocking: each attempt only has to take a place in the queue, finished or not.
            (void)connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_fillers.push_back(filler);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~StalledPort() {
        for (int fd : m_fillers) close(fd);
        close(m_listener);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// Stands in for the game's main loop: completions land in this scheduler's queue.
class MainThread {
public:
    engine::HttpClient::Delivery delivery() {
        return [this](std::function<void()> fn) { m_scheduler.runOnMainThread(std::move(fn)); };
    }
    /// Drains the queue until `done` holds or `seconds` pass; returns whether it holds.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            m_scheduler.drainMainThreadQueue();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void drain() { m_scheduler.drainMainThreadQueue(); }

private:
    engine::Scheduler m_scheduler;
};

}  // namespace datatest
