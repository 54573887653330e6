/*
 * Reads query results as text over a read-only, keyed connection. The connection opens on the
 * first query, through open(), and stays open until the destructor; number() goes through
 * column(), which goes through open(), so an error from any of the three reaches the caller in the
 * same string.
 */
#include "designer/StoredValues.h"

#include <cstdlib>

#include "data/GameSettings.h"
#include "data/SqliteStatement.h"

StoredValues::~StoredValues() { sqlite3_close_v2(m_db); }

bool StoredValues::open(std::string& error) {
    if (m_db) return true;
    const std::string& passphrase = GameSettings::getInstance().dbPassphrase;
    // The codec's key is exactly eight bytes; the game itself opens nothing without one.
    if (passphrase.size() != 8) {
        error = "no database passphrase of eight characters in the settings";
        return false;
    }
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_key(m_db, passphrase.data(), static_cast<int>(passphrase.size()));
    // A wrong key shows only on the first page read.
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = m_path + " does not open: " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
    // SQLite can hand back a handle even when opening fails, so it is closed here, after its
    // message was read. The null pointer lets the next query try again.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    return false;
}

bool StoredValues::column(const std::string& query, std::vector<std::string>& values, std::string& error) {
    values.clear();
    if (!open(error)) return false;
    SqliteStatement statement;
    if (statement.prepare(m_db, query) != SQLITE_OK) {
        error = query + ": " + statement.errorText(m_db);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        // A NULL in the database becomes the text "NULL", which keeps one entry per row.
        values.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    if (rc == SQLITE_DONE) return true;
    // Rows read before the failure stay in values, so they count only when the result is true.
    error = query + ": " + sqlite3_errmsg(m_db);
    return false;
}

bool StoredValues::number(const std::string& query, long long& value, std::string& error, long long fallback) {
    std::vector<std::string> values;
    if (!column(query, values, error)) return false;
    // The fallback stands for no row at all; a row whose text does not begin with a number gives
    // 0.
    value = values.empty() ? fallback : std::atoll(values.front().c_str());
    return true;
}
