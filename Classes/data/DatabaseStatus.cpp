#include "data/DatabaseStatus.h"

#include <sqlcipher/sqlite3.h>

#include "data/SqliteConnection.h"
#include "engine/core/Log.h"

DatabaseStatus::State& DatabaseStatus::state() {
    static State instance;
    return instance;
}

namespace {
std::string openProblem(int rc) {
    if (rc == SQLITE_AUTH) return "no database passphrase is set";
    if (rc == SQLITE_NOTADB) return "the file is damaged or was saved with another passphrase";
    if (rc == SQLITE_CANTOPEN) return "the file cannot be opened (is the folder writable?)";
    return std::string("the file cannot be opened: ") + sqlite3_errstr(rc);
}

// Every page read and checked (quick_check: the structure, not the index contents): a damaged
// page found only later, by a read in play, would come after the launch had written into the file.
std::string damageProblem(SqliteConnection& db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1);", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        verdict = db.errorText();
    }
    sqlite3_finalize(stmt);
    if (verdict == "ok") return "";
    return "the file is damaged (" + verdict + ")";
}

// A write that touches the file's first page needs the file and its folder (for the journal)
// writable; rolled back, it leaves the file as it was.
std::string writeProblem(SqliteConnection& db) {
    // IMMEDIATE asks for the write lock at once instead of at the first write.
    int rc = db.exec("BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) rc = db.exec("CREATE TABLE \"pelto_write_check\" (x);");
    // Read before ROLLBACK, since a later statement could replace the error text.
    std::string why = rc == SQLITE_OK ? "" : db.errorText();
    db.exec("ROLLBACK;");
    if (rc == SQLITE_OK) return "";
    if (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM)
        return "the file or its folder is read-only (" + why + ")";
    return "the file cannot be written (" + why + ")";
}
}  // namespace

std::string DatabaseStatus::check(const std::string& path, const std::string& passphrase) {
    SqliteConnection db;
    int rc = db.open(path, passphrase);
    if (rc != SQLITE_OK) return openProblem(rc);
    std::string damage = damageProblem(db);
    if (!damage.empty()) return damage;
    return writeProblem(db);
}

void DatabaseStatus::markUnusable(const std::string& reason) {
    State& s = state();
    if (!s.reason.empty()) return;
    s.reason = reason.empty() ? "unknown reason" : reason;
    engine::log("the database cannot be used: %s; nothing will be saved", s.reason.c_str());
    if (s.listener) s.listener(s.reason);
}
