// RankingClient: the desktop host's ranking service when a ranking server is set. Requests run
// one after another on a worker thread of their own (the game's asset client speaks GET only);
// completions are handed to the main thread, and only for answers that are what they should be:
// a server that is down, slow or answering garbage gets no completion, and the next send retries.
// The first request registers the player once; the id and token are kept by RankingAccount.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "RankingAccount.h"

struct curl_slist;

namespace host {

class RankingClient {
public:
    /// Hands a completion to the main thread.
    using Delivery = std::function<void(std::function<void()>)>;

    struct Options {
        /// The server's base URL, e.g. "http://127.0.0.1:8080" (a trailing "/" is dropped).
        std::string serverUrl;
        /// The name to register with; empty: "プレイヤー" and four random digits.
        std::string playerName;
        /// Where RankingAccount keeps the id and token.
        std::string accountPath;
        long connectSeconds = 5;
        long totalSeconds = 10;
    };

    /// Requests kept waiting at most; past it the oldest is dropped (a later send carries the
    /// newer total anyway).
    static constexpr size_t kMaxQueued = 8;
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;

    RankingClient(Options options, Delivery delivery);
    /// Stops the worker (aborting a transfer); completions not yet run are dropped.
    ~RankingClient();
    RankingClient(const RankingClient&) = delete;
    RankingClient& operator=(const RankingClient&) = delete;

    /// Sends the player's total for a ranking; `confirmed` runs once the server took it.
    void sendScore(const std::string& rankingId, int64_t score, std::function<void()> confirmed);
    /// Asks for the ranking-list document; `received` gets its text.
    void requestList(std::function<void(const std::string&)> received);

    /// Waits, at most `limit`, until every queued request has run: the end of a run gives the
    /// last send a moment, as a phone gives an app going to the background. False on timeout.
    bool finish(std::chrono::milliseconds limit);

    /// "プレイヤー" and four random digits.
    static std::string defaultPlayerName();

private:
    struct Answer {
        long status = 0;
        std::string body;
    };

    void enqueue(std::function<void()> job);
    void workerLoop();
    void runSend(const std::string& rankingId, int64_t score, const std::function<void()>& confirmed);
    void runList(const std::function<void(const std::string&)>& received);
    /// The kept credentials, registering first when there are none; nullopt when that failed.
    std::optional<RankingCredentials> credentials();
    Answer request(const char* method, const std::string& path, const std::string& body, const std::string& token) const;
    void configure(void* handle, const char* method, const std::string& url, const std::string& body, curl_slist* headers,
                   void* sink) const;
    /// The server no longer knows this token (its store was lost): register again next time.
    void dropCredentials();
    void deliver(std::function<void()> fn);

    Options m_options;
    Delivery m_delivery;
    RankingAccount m_account;
    std::optional<RankingCredentials> m_credentials;  // worker thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    std::atomic<bool> m_stopping{false};
    std::shared_ptr<RankingClient*> m_alive;
    std::thread m_worker;
};

}  // namespace host
