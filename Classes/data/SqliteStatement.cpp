/*
 * Owns one statement at a time: preparing again releases the previous one first.
 */
#include "data/SqliteStatement.h"

#include "data/SqlText.h"

SqliteStatement::~SqliteStatement() { finalize(); }

void SqliteStatement::finalize() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

int SqliteStatement::prepare(sqlite3* db, const std::string& sql) {
    finalize();
    m_refusedTail = false;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) return rc;
    if (!SqlText::isEmptyTail(tail)) {
        finalize();
        // The prepare itself succeeded, so the database has no error text for this refusal; the
        // flag lets errorText name it.
        m_refusedTail = true;
        return SQLITE_ERROR;
    }
    // Blank SQL prepares without error but yields no statement.
    return m_stmt ? SQLITE_OK : SQLITE_ERROR;
}

int SqliteStatement::run() {
    if (!m_stmt) return SQLITE_MISUSE;
    // Starting at SQLITE_ROW enters the loop; returned rows are discarded.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(m_stmt);
    return rc;
}

const char* SqliteStatement::errorText(sqlite3* db) const {
    if (m_refusedTail) return "more than one statement";
    return db ? sqlite3_errmsg(db) : "not open";
}
