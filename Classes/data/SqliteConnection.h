// A keyed connection to the encrypted database. Keying runs the codec's key derivation, which
// is slow by design, so the keyed handle of a file is kept and shared by later connections as
// long as the same file is opened with the same passphrase.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <string>

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Opens (creating if absent) and keys the file, then proves the key by reading the schema.
    /// Returns 0 on success; on failure the result code, with one log line.
    int open(const std::string& path, const std::string& passphrase);
    /// open, but with a handle of its own that no other connection shares and that closes with
    /// this object: for a thread that writes while the main thread keeps reading.
    int openOwn(const std::string& path, const std::string& passphrase);
    sqlite3* get() const { return m_db; }
    const char* errorText() const { return m_db ? sqlite3_errmsg(m_db) : "not open"; }

    /// Runs one statement of the game's own making, without rows (BEGIN, COMMIT, ROLLBACK, …).
    int exec(const char* sql);

    /// How many times the file refused a write (full disk, I/O error) since the program began:
    /// compared before and after a write, it tells a storage failure from a refused statement.
    static uint64_t storageFaults();

    /// Closes every kept handle (the next open keys the file again).
    static void closeAll();

private:
    sqlite3* m_db = nullptr;
    bool m_owned = false;
};
