// One open, keyed connection to the encrypted database; closed when the object goes.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <string>

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Opens (creating if absent) and keys the file, then proves the key by reading the schema.
    /// Returns 0 on success; on failure the connection is closed and the result code returned.
    int open(const std::string& path, const std::string& passphrase);
    sqlite3* get() const { return m_db; }
    const char* errorText() const { return m_db ? sqlite3_errmsg(m_db) : "not open"; }

    /// Runs one statement of the game's own making, without rows (BEGIN, COMMIT, ROLLBACK, …).
    int exec(const char* sql);

private:
    void close();

    sqlite3* m_db = nullptr;
};
