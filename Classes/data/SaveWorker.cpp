#include "data/SaveWorker.h"

#include <sys/stat.h>

#include "data/SqliteConnection.h"
#include "data/sqliteDAO.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/QuitGuard.h"

struct SaveWorker::Job {
    std::string path, passphrase;
    std::vector<std::string> statements;
    Done done;
    // Taken when the save is queued: a quit must not end the process between the tap that won
    // and the commit, not only during the commit.
    std::unique_ptr<engine::QuitGuard> guard;
};

namespace {
// The connection the save thread keeps: keying is slow by design, so it is opened once, and
// again only when the file was replaced or another file or key is asked for.
struct OwnConnection {
    SqliteConnection db;
    std::string path, passphrase;
    dev_t device = 0;
    ino_t inode = 0;

    static bool identity(const std::string& path, dev_t& device, ino_t& inode) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return false;
        device = info.st_dev;
        inode = info.st_ino;
        return true;
    }

    int openFor(const std::string& wantedPath, const std::string& wantedKey) {
        dev_t dev = 0;
        ino_t ino = 0;
        bool exists = identity(wantedPath, dev, ino);
        if (db.get() && exists && wantedPath == path && wantedKey == passphrase && dev == device && ino == inode)
            return SQLITE_OK;
        int rc = db.openOwn(wantedPath, wantedKey);
        if (rc != SQLITE_OK) return rc;
        path = wantedPath;
        passphrase = wantedKey;
        identity(path, device, inode);
        return SQLITE_OK;
    }
};

OwnConnection& ownConnection() {
    thread_local OwnConnection connection;
    return connection;
}

void postToMainThread(std::function<void()> fn) {
    engine::Director* director = engine::Director::getInstance();
    if (director && director->getScheduler()) director->getScheduler()->runOnMainThread(std::move(fn));
}
}  // namespace

SaveWorker& SaveWorker::instance() {
    static SaveWorker worker;
    return worker;
}

// Started with the first save of the run (the loading's), so the winning hit's frame does not
// pay for starting a thread.
SaveWorker::SaveWorker() : m_thread([this] { run(); }) {}

SaveWorker::~SaveWorker() {
    // The process is ending: the saves queued are written first (their completions are not run).
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SaveWorker::submit(const std::string& path, const std::string& passphrase, std::vector<std::string> statements,
                        Done done) {
    auto job = std::make_unique<Job>();
    job->path = path;
    job->passphrase = passphrase;
    job->statements = std::move(statements);
    job->done = std::move(done);
    job->guard = std::make_unique<engine::QuitGuard>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool SaveWorker::busy() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running || !m_jobs.empty() || !m_results.empty();
}

void SaveWorker::finish() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_running && m_jobs.empty(); });
    }
    deliver();
}

void SaveWorker::deliver() {
    std::vector<Result> results;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        results.swap(m_results);
    }
    for (Result& result : results) result.done(result.stored, result.error);
}

std::thread::id SaveWorker::lastSaveThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastThread;
}

void SaveWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        std::unique_ptr<Job> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        Result result = save(*job);
        job.reset();  // the guard goes once the transaction is over
        lock.lock();
        m_lastThread = std::this_thread::get_id();
        m_results.push_back(std::move(result));
        m_running = false;
        m_idle.notify_all();
        lock.unlock();
        postToMainThread([this] { deliver(); });
        lock.lock();
    }
}

SaveWorker::Result SaveWorker::save(Job& job) {
    Result result;
    result.done = std::move(job.done);
    OwnConnection& own = ownConnection();
    int rc = own.openFor(job.path, job.passphrase);
    if (rc != SQLITE_OK) {
        result.error = sqliteDAO::describe(rc);
        return result;
    }
    result.stored = sqliteDAO::runAllOn(own.db, job.statements, &result.error) == SQLITE_OK;
    return result;
}
