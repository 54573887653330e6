// Writes saves on a thread of its own, with a database connection only it uses, so a save's
// commit and its fdatasync calls never hold up a frame. Each save's completion runs on the main
// thread: through the director's main-thread queue, or at once in finish().
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class QuitGuard;
}

class SaveWorker {
public:
    /// Runs on the main thread: `stored` is true once every statement is in the file; otherwise
    /// none of them is, and `error` says why.
    using Done = std::function<void(bool stored, const std::string& error)>;

    static SaveWorker& instance();
    ~SaveWorker();

    /// Main thread. Queues one transaction of `statements` on the file at `path`. A quit waits
    /// for it from now on (its guard is held until the commit or the rollback is over).
    void submit(const std::string& path, const std::string& passphrase, std::vector<std::string> statements, Done done);
    /// A save queued, running, or done but its completion not yet run.
    bool busy();
    /// Main thread: waits for every queued save and runs the completions due.
    void finish();
    /// Main thread: runs the completions of the saves that are over.
    void deliver();

    /// The thread the last save ran on, for tests to tell it is not the main thread.
    std::thread::id lastSaveThread();

private:
    struct Job;
    struct Result {
        Done done;
        bool stored = false;
        std::string error;
    };
    SaveWorker();
    void run();
    Result save(Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<std::unique_ptr<Job>> m_jobs;
    std::vector<Result> m_results;
    bool m_running = false, m_stopping = false;
    std::thread::id m_lastThread;
    std::thread m_thread;
};
