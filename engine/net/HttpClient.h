// Runs HTTP(S) and file GET requests on a worker thread and hands each completion to the main
// thread. Requests run one after another, in the order they were sent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    /// Hands a completion to the main thread. The default posts to the Director's scheduler.
    using Delivery = std::function<void(std::function<void()>)>;

    /// The client the game uses; lives until the process exits.
    static HttpClient* getInstance();

    explicit HttpClient(Delivery delivery = {});
    /// Stops the worker (aborting a running transfer) and waits for it. Completions not yet run
    /// on the main thread are dropped: no callback ever runs after its client is gone.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues the request; its callback runs on the main thread once it is done. The request's own
    /// timeouts and body cap hold where it sets them; the client's settings fill in the rest.
    void send(std::shared_ptr<HttpRequest> request);

    /// Seconds allowed for connecting (0: libcurl's own default), for requests sent later that
    /// set none of their own.
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    /// Seconds allowed for the whole transfer (0: no limit).
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }
    /// The largest body a request may bring (bytes, above 0). A longer or endless body ends the
    /// transfer as a failure and keeps nothing of it. Applies to requests sent later.
    void setMaxBodySize(size_t bytes) { m_maxBodySize = bytes > 0 ? bytes : kDefaultMaxBodySize; }
    size_t getMaxBodySize() const { return m_maxBodySize; }
    /// A transfer slower than `bytesPerSecond` for `seconds` in a row fails (a server that accepts
    /// the connection and never answers). Applies to requests sent later.
    void setLowSpeedLimit(int bytesPerSecond, int seconds) {
        m_lowSpeedBytes = bytesPerSecond;
        m_lowSpeedSeconds = seconds;
    }
    int getLowSpeedSeconds() const { return m_lowSpeedSeconds; }

    static constexpr size_t kDefaultMaxBodySize = 16u << 20;

private:
    struct Job {
        std::shared_ptr<HttpRequest> request;
        int connectTimeout;
        int readTimeout;
        size_t maxBodySize;
        int lowSpeedBytes;
        int lowSpeedSeconds;
    };

    Job jobFor(std::shared_ptr<HttpRequest> request) const;
    void workerLoop();
    std::shared_ptr<HttpResponse> perform(const Job& job) const;
    void configure(void* curl, const Job& job, void* bodySink, char* error) const;
    void deliver(std::shared_ptr<HttpResponse> response);

    Delivery m_delivery;
    std::atomic<int> m_connectTimeout{30};
    std::atomic<int> m_readTimeout{60};
    std::atomic<size_t> m_maxBodySize{kDefaultMaxBodySize};
    std::atomic<int> m_lowSpeedBytes{1};
    std::atomic<int> m_lowSpeedSeconds{5};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::atomic<bool> m_stopping{false};
    // Completions hold a weak reference: once the client is gone they do nothing.
    std::shared_ptr<HttpClient*> m_alive;
    std::thread m_worker;
};

}  // namespace engine
