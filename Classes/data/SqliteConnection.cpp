#include "data/SqliteConnection.h"

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace {
// The codec takes a key of exactly this many bytes.
constexpr size_t kPassphraseLength = 8;
// How long a statement waits for a lock another process holds for a moment (a reader, the
// sqlcipher tool) before it fails with "database is locked".
constexpr int kBusyTimeoutMs = 5000;

std::atomic<uint64_t> s_storageFaults{0};

// The file refused to take what was written (a full disk, a write error): not a refused document.
bool isStorageFault(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

void noteResult(int rc) {
    if (isStorageFault(rc)) s_storageFaults.fetch_add(1, std::memory_order_relaxed);
}

// SQLite reports a statement that aborts only here (its own result code is gone once the
// transaction is rolled back); set before the library's first use.
void onSqliteLog(void*, int rc, const char*) { noteResult(rc); }

void watchStatementErrors() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_LOG, onSqliteLog, nullptr); });
}

// One keyed handle per file path. The file's identity is kept too: a file that was removed or
// replaced since gets a fresh handle instead of one that points at the old file.
struct KeptHandle {
    sqlite3* db = nullptr;
    std::string passphrase;
    dev_t device = 0;
    ino_t inode = 0;
};

class HandleCache {
public:
    ~HandleCache() { closeAll(); }
    std::mutex mutex;
    std::map<std::string, KeptHandle> handles;
    void closeAll() {
        for (auto& [path, kept] : handles) sqlite3_close_v2(kept.db);
        handles.clear();
    }
};

HandleCache& cache() {
    static HandleCache instance;
    return instance;
}

bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

int openKeyed(const std::string& path, const std::string& passphrase, sqlite3*& db) {
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = sqlite3_key(db, passphrase.data(), static_cast<int>(kPassphraseLength));
    // The codec only notices a wrong key on the first page read, so read one now.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return rc;
    engine::log("データベースを開けません : %d , 原因：%s", rc, db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    db = nullptr;
    return rc;
}
}  // namespace

SqliteConnection::~SqliteConnection() {
    if (m_owned) sqlite3_close_v2(m_db);
}

namespace {
// Without a key the codec would write the player's data in clear: refuse instead.
bool keyIsSet(const std::string& passphrase) {
    if (passphrase.size() == kPassphraseLength) return true;
    engine::log("データベースの鍵が設定されていません");
    return false;
}
}  // namespace

int SqliteConnection::openOwn(const std::string& path, const std::string& passphrase) {
    if (m_owned) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_owned = false;
    if (!keyIsSet(passphrase)) return SQLITE_AUTH;
    watchStatementErrors();
    sqlite3* db = nullptr;
    int rc = openKeyed(path, passphrase, db);
    if (rc != SQLITE_OK) return rc;
    m_db = db;
    m_owned = true;
    return SQLITE_OK;
}

int SqliteConnection::open(const std::string& path, const std::string& passphrase) {
    if (m_owned) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_owned = false;
    if (!keyIsSet(passphrase)) return SQLITE_AUTH;
    watchStatementErrors();
    HandleCache& kept = cache();
    std::lock_guard<std::mutex> lock(kept.mutex);
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = fileIdentity(path, device, inode);
    auto it = kept.handles.find(path);
    if (it != kept.handles.end()) {
        const KeptHandle& h = it->second;
        if (exists && h.passphrase == passphrase && h.device == device && h.inode == inode) {
            m_db = h.db;
            return SQLITE_OK;
        }
        sqlite3_close_v2(h.db);
        kept.handles.erase(it);
    }
    sqlite3* db = nullptr;
    int rc = openKeyed(path, passphrase, db);
    if (rc != SQLITE_OK) return rc;
    fileIdentity(path, device, inode);
    kept.handles[path] = KeptHandle{db, passphrase, device, inode};
    m_db = db;
    return SQLITE_OK;
}

int SqliteConnection::exec(const char* sql) {
    if (!m_db) return SQLITE_MISUSE;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    // A COMMIT that cannot write aborts no statement, so the log above does not see it.
    noteResult(rc);
    return rc;
}

uint64_t SqliteConnection::storageFaults() { return s_storageFaults.load(std::memory_order_relaxed); }

void SqliteConnection::closeAll() {
    HandleCache& kept = cache();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.closeAll();
}
