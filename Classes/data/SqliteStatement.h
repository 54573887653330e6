// One prepared statement, finalised when the object goes.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <string>

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Prepares exactly one statement: text left over after the first one is refused
    /// (SQLITE_ERROR), so a built text can never smuggle in a second statement.
    int prepare(sqlite3* db, const std::string& sql);
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    /// Steps until the statement is done; returns SQLITE_DONE on success, else the failing code.
    int run();
    /// The reason of the last failure: the database's error text, or the refused extra statement.
    const char* errorText(sqlite3* db) const;

private:
    void finalize();

    sqlite3_stmt* m_stmt = nullptr;
    bool m_refusedTail = false;
};
