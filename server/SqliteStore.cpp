/*
 * Keeps players, scores and write counters in SQLite tables over one shared connection. Public
 * methods take m_mutex, directly or through the methods they call, while nextArrival,
 * standingLocked and range expect it to be held already. The mutex is not recursive, so a method
 * holding it must not call a public one that locks. Updates that read and then write run inside
 * BEGIN IMMEDIATE, which keeps other processes from writing in between. SQL runs through Statement
 * or execute, and both turn errors into StoreUnavailable.
 */
#include "SqliteStore.h"

#include <sqlcipher/sqlite3.h>

#include <ctime>

namespace server {
namespace {
// IF NOT EXISTS lets this run at each start. scores carries its own copy of the name, so a ranking
// page needs no join, and scores_order matches the ORDER BY in range, so a page can be read
// without sorting.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS scores(ranking TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, arrival INTEGER NOT NULL, PRIMARY KEY(ranking, player));
CREATE INDEX IF NOT EXISTS scores_order ON scores(ranking, score DESC, arrival);
CREATE TABLE IF NOT EXISTS arrivals(ranking TEXT PRIMARY KEY, next INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rate(key TEXT PRIMARY KEY, second INTEGER NOT NULL, hits INTEGER NOT NULL);
)SQL";
}  // namespace

// One prepared statement; any failure of SQLite becomes StoreUnavailable.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        // A throw here skips the destructor, but nothing leaks: a failed prepare leaves m_stmt
        // null.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail();
    }
    // Callers often step a SELECT once and leave it on its row; finalizing ends that read and lets
    // go of its lock.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement& bind(const std::string& text) {
        // Parameters count from 1, hence the increment first. SQLITE_TRANSIENT makes SQLite copy
        // the text, so a temporary string may be bound.
        sqlite3_bind_text(m_stmt, ++m_index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int64_t value) {
        sqlite3_bind_int64(m_stmt, ++m_index, value);
        return *this;
    }
    /// True while a row is there.
    bool step() {
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }

private:
    [[noreturn]] void fail() const { throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(m_db)); }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
};

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle; its message must be copied before the close
        // frees it.
        std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StoreUnavailable("cannot open " + path + ": " + why);
    }
    // Several processes on one machine may share the file: wait for the other's write a little.
    sqlite3_busy_timeout(m_db, 2000);
    execute("PRAGMA journal_mode=WAL");
    // With WAL a kill loses nothing committed; a power cut may lose the last writes, which the
    // game's next send of its total restores.
    execute("PRAGMA synchronous=NORMAL");
    execute(kSchema);
}

SqliteStore::~SqliteStore() { sqlite3_close(m_db); }

void SqliteStore::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreUnavailable("sqlite: " + why);
}

bool SqliteStore::createPlayer(const Player& player, const std::string& tokenHash) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement s(m_db, "INSERT OR IGNORE INTO players(id, name, token_hash) VALUES(?, ?, ?)");
    s.bind(player.id).bind(player.name).bind(tokenHash).step();
    // An id or token hash already present makes OR IGNORE insert nothing, so the count is 0. It
    // belongs to the connection's last write, so it is read under the same lock.
    return sqlite3_changes(m_db) == 1;
}

std::optional<Player> SqliteStore::findPlayer(const std::string& tokenHash) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, name FROM players WHERE token_hash = ?");
    if (!s.bind(tokenHash).step()) return std::nullopt;
    return Player{s.text(0), s.text(1)};
}

Writer SqliteStore::findWriter(const std::string& tokenHash, int perToken, const std::string& address, int perAddress) {
    Writer writer;
    // Takes no lock here, since each call locks for itself. The address is counted before the
    // token is looked up, so writes with unknown tokens count too. The token's counter is keyed by
    // player id, and the prefixes keep both kinds apart in one table.
    writer.addressWithinLimit = allowWrite("address:" + address, perAddress);
    writer.player = findPlayer(tokenHash);
    if (writer.player) writer.withinLimit = allowWrite("token:" + writer.player->id, perToken);
    return writer;
}

Standing SqliteStore::submitBest(const std::string& ranking, const Player& player, int64_t score) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stands outside the try: if it fails, there is no transaction to roll back.
    execute("BEGIN IMMEDIATE");
    try {
        Statement kept(m_db, "SELECT score FROM scores WHERE ranking = ? AND player = ?");
        bool has = kept.bind(ranking).bind(player.id).step();
        // With 500 kept, another 500 writes nothing and keeps its arrival; 600 replaces the row
        // and takes a new arrival, behind those already at 600. The row exists after this step, so
        // the standing below can be dereferenced.
        if (!has || kept.integer(0) < score) {
            Statement put(m_db, "INSERT OR REPLACE INTO scores(ranking, player, name, score, arrival) VALUES(?, ?, ?, ?, ?)");
            put.bind(ranking).bind(player.id).bind(player.name).bind(score).bind(nextArrival(ranking)).step();
        }
        Standing result = *standingLocked(ranking, player.id);
        execute("COMMIT");
        return result;
    } catch (...) {
        // The statements were finalized while unwinding. sqlite3_exec is called directly because
        // execute could throw and hide the first error.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The library is SQLite 3.15 (SQLCipher 3.4): no UPSERT, so an UPDATE and, the first time, an INSERT.
int64_t SqliteStore::nextArrival(const std::string& ranking) {
    // The first call for a ranking changes no row, inserts 1 and returns 1; the next returns 2. It
    // must run inside the caller's transaction, or two processes could draw the same number.
    Statement bump(m_db, "UPDATE arrivals SET next = next + 1 WHERE ranking = ?");
    bump.bind(ranking).step();
    if (sqlite3_changes(m_db) == 0) Statement(m_db, "INSERT INTO arrivals(ranking, next) VALUES(?, 1)").bind(ranking).step();
    Statement read(m_db, "SELECT next FROM arrivals WHERE ranking = ?");
    read.bind(ranking).step();
    return read.integer(0);
}

std::optional<Standing> SqliteStore::standingLocked(const std::string& ranking, const std::string& playerId) {
    Statement kept(m_db, "SELECT score FROM scores WHERE ranking = ? AND player = ?");
    if (!kept.bind(ranking).bind(playerId).step()) return std::nullopt;
    int64_t best = kept.integer(0);
    Statement above(m_db, "SELECT COUNT(*) FROM scores WHERE ranking = ? AND score > ?");
    above.bind(ranking).bind(best).step();
    // Only strictly higher scores count: with 900, 700 and 700, both players at 700 get rank 2.
    return Standing{above.integer(0) + 1, best};
}

std::optional<Standing> SqliteStore::standing(const std::string& ranking, const std::string& playerId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return standingLocked(ranking, playerId);
}

std::vector<RankEntry> SqliteStore::range(const std::string& ranking, int64_t offset, int limit) {
    Statement s(m_db, "SELECT player, name, score FROM scores WHERE ranking = ? ORDER BY score DESC, arrival LIMIT ? OFFSET ?");
    s.bind(ranking).bind(static_cast<int64_t>(limit)).bind(offset);
    std::vector<RankEntry> entries;
    while (s.step()) entries.push_back({0, s.text(0), s.text(1), s.integer(2)});
    if (entries.empty()) return entries;
    Statement above(m_db, "SELECT COUNT(*) FROM scores WHERE ranking = ? AND score > ?");
    above.bind(ranking).bind(entries.front().score).step();
    // A page may start inside a tie. For 900, 700, 700, 500 and offset 2, one score is above 700,
    // so the ranks are 2 and 4.
    assignRanks(entries, above.integer(0) + 1, offset);
    return entries;
}

std::vector<RankEntry> SqliteStore::top(const std::string& ranking, int limit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return range(ranking, 0, limit);
}

std::vector<RankEntry> SqliteStore::around(const std::string& ranking, const std::string& playerId, int limit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement place(m_db, "SELECT COUNT(*) FROM scores AS o, scores AS me WHERE me.ranking = ?1 AND me.player = ?2 "
                          "AND o.ranking = ?1 AND (o.score > me.score OR (o.score = me.score AND o.arrival < me.arrival))");
    place.bind(ranking).bind(playerId).step();
    // A player without a score also counts 0 entries ahead, just like the leader, so only this
    // check tells them apart.
    if (!standingLocked(ranking, playerId)) return {};
    // With 50 entries ahead and a limit of 10, the offset is 45 and the player comes sixth; with 3
    // ahead, -2 becomes 0.
    int64_t offset = std::max<int64_t>(0, place.integer(0) - limit / 2);
    return range(ranking, offset, limit);
}

bool SqliteStore::allowWrite(const std::string& key, int perSecond) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto second = static_cast<int64_t>(std::time(nullptr));
    execute("BEGIN IMMEDIATE");
    try {
        // The right-hand sides see the old row, so CASE compares the stored second before it is
        // overwritten. A new second restarts the count at 1, leaving one row per key.
        Statement bump(m_db, "UPDATE rate SET hits = CASE WHEN second = ?1 THEN hits + 1 ELSE 1 END, second = ?1 WHERE key = ?2");
        bump.bind(second).bind(key).step();
        if (sqlite3_changes(m_db) == 0) Statement(m_db, "INSERT INTO rate(key, second, hits) VALUES(?, ?, 1)").bind(key).bind(second).step();
        Statement read(m_db, "SELECT hits FROM rate WHERE key = ?");
        read.bind(key).step();
        int64_t hits = read.integer(0);
        execute("COMMIT");
        // Refused writes have been counted as well: with a limit of 5, the sixth in a second gives
        // 6 and false.
        return hits <= perSecond;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteStore::healthy() {
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement s(m_db, "SELECT 1");
        return s.step();
    } catch (const StoreUnavailable&) {
        return false;
    }
}

}  // namespace server
