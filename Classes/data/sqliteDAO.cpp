#include "data/sqliteDAO.h"

#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <memory>

#include "data/ColumnTypeGrammar.h"
#include "data/GameSettings.h"
#include "data/PlistRowReader.h"
#include "data/RowReader.h"
#include "data/SqlText.h"
#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/QuitGuard.h"

namespace {
const char* const kDbFileName = "pelto.db";

// The import binds a value only for these exact type texts; any other type leaves it NULL.
enum class BindKind { kInteger, kText, kReal, kNone };

BindKind bindKindOf(const std::string& type) {
    if (type == "INTEGER PRIMARY KEY NOT NULL" || type == "INTEGER NOT NULL") return BindKind::kInteger;
    if (type == "TEXT NOT NULL") return BindKind::kText;
    if (type == "REAL NOT NULL") return BindKind::kReal;
    return BindKind::kNone;
}

// The separator goes before every part but the first: "a", "b" and "c" with "," give "a,b,c", and
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

std::vector<std::string> quotedNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(SqlText::quoteIdentifier(n));
    return out;
}

// Call only after a step returned SQLITE_ROW. The text is copied into the map because SQLite's
// pointer lasts only until the next step or finalise. Columns that share a name share one entry,
// and the last one wins.
sqliteDAO::Row readRow(sqlite3_stmt* stmt) {
    sqliteDAO::Row row;
    int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row[sqlite3_column_name(stmt, i)] = text ? reinterpret_cast<const char*>(text) : "";
    }
    return row;
}
}  // namespace

sqliteDAO::sqliteDAO() : dbPath(engine::FileUtils::getInstance().getWritablePath() + kDbFileName) {
    engine::log("path:%s", dbPath.c_str());
}

sqliteDAO* sqliteDAO::getInstance(kTable kind) {
    static std::map<int, std::unique_ptr<sqliteDAO>> instances;
    // The map owns the instances, so callers must not delete the pointer. A new one has no table
    // name or columns until initParam or direct assignment fills them.
    auto& slot = instances[kind];
    if (!slot) slot = std::make_unique<sqliteDAO>();
    return slot.get();
}

int sqliteDAO::sqliteOpen(SqliteConnection& db) const {
    return db.open(dbPath, GameSettings::getInstance().dbPassphrase);
}

std::string sqliteDAO::quotedTable() const { return SqlText::quoteIdentifier(tableName); }

// False also covers a lookup that could not be prepared or stepped, so it does not prove that the
// table is absent. The type filter leaves out views and indexes of the same name.
bool sqliteDAO::existTable(SqliteConnection& db) const {
    SqliteStatement stmt;
    std::string sql = "SELECT count(*) FROM sqlite_master WHERE type='table' AND name= ?;";
    if (stmt.prepare(db.get(), sql) != SQLITE_OK) return false;
    sqlite3_bind_text(stmt.get(), 1, tableName.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) >= 1;
}

// Runs one statement built here; on failure `error` holds the database's reason.
int sqliteDAO::executeOne(SqliteConnection& db, const std::string& sql, std::string& error) {
    int rc = SQLITE_OK;
    {
        SqliteStatement stmt;
        rc = stmt.prepare(db.get(), sql);
        if (rc == SQLITE_OK) rc = stmt.run();
        // SQLITE_DONE means the statement ran to its end. Folding it into SQLITE_OK gives callers
        // a single success value to test.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // Taken inside the block, while the statement that reports the reason still exists.
        if (rc != SQLITE_OK) error = stmt.errorText(db.get());
    }
    // Read once the statement is finalised, as the log lines always showed it.
    if (rc == SQLITE_OK) error = sqlite3_errmsg(db.get());
    return rc;
}

// Column order here is the order isLackingForColumns later relies on. Apart from identifier
// quoting, names a and b with type "INTEGER NOT NULL" give "( a INTEGER NOT NULL , b INTEGER NOT
// NULL );". A column without a matching type entry is declared with no type.
std::string sqliteDAO::createStatement() const {
    std::string sql = "CREATE TABLE " + quotedTable() + " ( ";
    for (size_t i = 0; i < columnNames.size(); ++i) {
        std::string type = i < columnTypes.size() ? columnTypes[i] : "";
        sql += (i ? ", " : "") + SqlText::quoteIdentifier(columnNames[i]) + " " + type + " ";
    }
    return sql + ");";
}

// The index must lie inside columnNames, as only the type lookup is guarded. alterTable checks it
// beforehand, and the migration loop stays below the size.
std::string sqliteDAO::alterStatement(size_t index) const {
    std::string type = index < columnTypes.size() ? columnTypes[index] : "";
    return "ALTER TABLE " + quotedTable() + " ADD COLUMN " + SqlText::quoteIdentifier(columnNames[index]) + " " +
           type + ";";
}

int sqliteDAO::createTable() {
    SqliteConnection db;
    int rc = sqliteOpen(db);
    if (rc != SQLITE_OK) {
        engine::log("データベース作成失敗");
        return rc;
    }
    return createTableOn(db);
}

int sqliteDAO::createTableOn(SqliteConnection& db) {
    // An existing table is only ever migrated, never re-created: it may hold the player's data.
    if (existTable(db)) {
        // The condition does the migrating: isLackingForColumns adds the columns as it runs, and
        // the log line appears only when nothing was lacking.
        if (!isLackingForColumns(db)) engine::log("%sは既にある", tableName.c_str());
        return SQLITE_OK;
    }
    std::string error;
    std::string sql = createStatement();
    engine::log("SQL : %s", sql.c_str());
    int rc = executeOne(db, sql, error);
    if (rc != SQLITE_OK) engine::log("失敗 create　:%d ，原因:%s\n", rc, error.c_str());
    return rc;
}

bool sqliteDAO::isLackingForColumns(SqliteConnection& db) {
    if (columnNames.empty()) return false;
    std::string sql = "select * from " + quotedTable() + " where " + SqlText::quoteIdentifier(columnNames[0]) + " = 1";
    engine::log("sql:%s", sql.c_str());
    SqliteStatement probe;
    // The probe is prepared but never stepped. SQLite knows the number of result columns of
    // "select *" at that point, so no row is read.
    size_t existing = probe.prepare(db.get(), sql) == SQLITE_OK ? sqlite3_column_count(probe.get()) : 0;
    if (existing == columnNames.size()) return false;
    // Columns match by position: the list only ever grows at its end.
    for (size_t i = existing; i < columnNames.size(); ++i) {
        std::string error;
        std::string alter = alterStatement(i);
        int rc = executeOne(db, alter, error);
        if (rc != SQLITE_OK) {
            engine::log("sql:%s", alter.c_str());
            engine::log("失敗 alter　:%d ，原因:%s\n", rc, error.c_str());
            // Going on after a failure would put later columns at the wrong positions. Stopping
            // leaves the stored columns a prefix of the list, so the next call resumes here.
            break;
        }
        engine::log("[ALTER TABLE]::%d番目のカラム追加成功", static_cast<int>(i));
    }
    // True says that the counts differed, not that every ALTER succeeded.
    return true;
}

int sqliteDAO::alterTable(int index) {
    SqliteConnection db;
    int rc = sqliteOpen(db);
    if (rc != SQLITE_OK) {
        engine::log("OPEN WRONG");
        return rc;
    }
    if (!existTable(db)) {
        engine::log("%sは存在していない", tableName.c_str());
        // A missing table is no error here, as createTable will build it with the full column
        // list.
        return SQLITE_OK;
    }
    // alterStatement indexes columnNames without a check, so the range is settled first.
    if (index < 0 || static_cast<size_t>(index) >= columnNames.size()) {
        engine::log("%s: no column %d to add", tableName.c_str(), index);
        return SQLITE_ERROR;
    }
    std::string error;
    std::string sql = alterStatement(static_cast<size_t>(index));
    engine::log("SQL : %s", sql.c_str());
    rc = executeOne(db, sql, error);
    if (rc != SQLITE_OK) engine::log("失敗 alter　:%d ，原因:%s\n", rc, error.c_str());
    return rc;
}

int sqliteDAO::dropTable() {
    SqliteConnection db;
    if (sqliteOpen(db) != SQLITE_OK) {
        engine::log("OPEN WRONG");
        return 1;
    }
    return dropTableOn(db);
}

int sqliteDAO::dropTableOn(SqliteConnection& db) {
    if (!existTable(db)) {
        engine::log("%sは存在していない", tableName.c_str());
        // Nothing to drop counts as success, which lets replaceTable serve a first import too.
        return SQLITE_OK;
    }
    std::string error;
    std::string sql = "DROP TABLE " + quotedTable() + " ";
    engine::log("SQL : %s", sql.c_str());
    int rc = executeOne(db, sql, error);
    if (rc != SQLITE_OK) engine::log("失敗 create　:%d ，原因:%s\n", rc, error.c_str());
    return rc;
}

// Opens a connection for this one statement and runs it outside any explicit transaction, so
// SQLite commits it on its own. Writes that must succeed or fail together belong in
// replaceAllBySentence.
int sqliteDAO::executeWrite(const std::string& sql) {
    SqliteConnection db;
    int rc = sqliteOpen(db);
    if (rc != SQLITE_OK) {
        engine::log("OPEN WRONG");
        return rc;
    }
    engine::log("SQL : %s", sql.c_str());
    std::string error;
    rc = executeOne(db, sql, error);
    if (rc != SQLITE_OK) engine::log("失敗 : %d , 原因：%s", rc, error.c_str());
    else engine::log("OK! %d, %s", rc, error.c_str());
    return rc;
}

// Both arguments go into the statement as written, so the caller supplies SQL-ready column names
// and already quoted values, in matching order.
int sqliteDAO::insertDataBySentence(const std::string& columns, const std::string& values) {
    return executeWrite("insert into " + quotedTable() + " ( " + columns + " ) values ( " + values + " )");
}

int sqliteDAO::replaceBySentence(const std::string& columns, const std::string& values) {
    return executeWrite("REPLACE INTO " + quotedTable() + " (" + columns + ") VALUES (" + values + ");");
}

int sqliteDAO::updateBySentence(const std::string& assignments, const std::string& condition) {
    std::string sql = "UPDATE " + quotedTable() + "  SET " + assignments;
    // An empty condition updates every row of the table.
    if (!condition.empty()) sql += " WHERE " + condition;
    return executeWrite(sql);
}

// The WHERE is always written, unlike in updateBySentence. An empty condition is therefore a
// syntax error and deletes nothing.
int sqliteDAO::deleteBySentence(const std::string& condition) {
    return executeWrite("DELETE FROM " + quotedTable() + " WHERE " + condition + ";");
}

// Drops the result code, so a failed read looks like an empty table. Use the overload below where
// the difference matters.
sqliteDAO::Rows sqliteDAO::readRows(const std::string& sql, size_t maxRows) {
    Rows rows;
    readRows(sql, maxRows, rows);
    return rows;
}

int sqliteDAO::readRows(const std::string& sql, size_t maxRows, Rows& rows) {
    rows.clear();
    SqliteConnection db;
    int rc = sqliteOpen(db);
    if (rc != SQLITE_OK) {
        engine::log("DBopen失敗");
        return rc;
    }
    engine::log("sql:%s", sql.c_str());
    SqliteStatement stmt;
    if ((rc = stmt.prepare(db.get(), sql)) != SQLITE_OK) {
        engine::log("失敗 : %d , 原因：%s", sqlite3_errcode(db.get()), stmt.errorText(db.get()));
        return rc;
    }
    // Preset so that a maxRows of 0, which never enters a step, still ends as success. With
    // maxRows at 1, the size test stops the loop after the first row while rc is still SQLITE_ROW.
    rc = SQLITE_ROW;
    while (rows.size() < maxRows && (rc = sqlite3_step(stmt.get())) == SQLITE_ROW) rows.push_back(readRow(stmt.get()));
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return SQLITE_OK;
    // A step that fails half way (a damaged page, a full disk) must not pass for the whole table.
    engine::log("失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db.get()));
    // Rows read before the failure are thrown away, so the caller gets the whole requested result
    // or none of it.
    rows.clear();
    return rc;
}

// Needs a column called id, whatever columnNames holds. An unopened database gives -1, whereas a
// failed query gives 0, the same as an empty table.
int sqliteDAO::countAlldata() {
    SqliteConnection db;
    if (sqliteOpen(db) != SQLITE_OK) {
        engine::log("DBopen失敗");
        return -1;
    }
    SqliteStatement stmt;
    if (stmt.prepare(db.get(), "select count(id) from " + quotedTable()) != SQLITE_OK) return 0;
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int(stmt.get(), 0) : 0;
}

sqliteDAO::Row sqliteDAO::getDataById(int id) {
    if (columnNames.empty()) {
        engine::log("%s: no key column", tableName.c_str());
        return {};
    }
    // The key is whichever column stands first in columnNames, not necessarily one called id.
    std::string sql = "select * from " + quotedTable() + " where " + SqlText::quoteIdentifier(columnNames[0]) +
                      " = " + std::to_string(id);
    Rows rows = readRows(sql, 1);
    return rows.empty() ? Row() : rows.front();
}

std::string sqliteDAO::getOneDataById(int id, const std::string& column) {
    return RowReader::text(getDataById(id), column.c_str());
}

sqliteDAO::Rows sqliteDAO::getDataBySentence(const std::string& condition, int limit) {
    std::string sql = "select * from " + quotedTable() + " where " + condition;
    // A limit of 0 or less means no limit.
    if (limit > 0) sql += " limit " + std::to_string(limit);
    return readRows(sql, SIZE_MAX);
}

// Joins the pairs with "and", in the map's sorted column order. Column names are inserted as
// written, so they must already be valid SQL; only the values go through quoteLiteral.
sqliteDAO::Rows sqliteDAO::getDataByCondition(const std::map<std::string, std::string>& condition) {
    std::string sentence;
    for (const auto& [column, value] : condition) {
        if (!sentence.empty()) sentence += " and ";
        sentence += " " + column + " = " + SqlText::quoteLiteral(value) + " ";
    }
    engine::log("sql : %s", sentence.c_str());
    return getDataBySentence(sentence, 0);
}

sqliteDAO::Rows sqliteDAO::getAllData() { return readRows("select * from " + quotedTable(), SIZE_MAX); }

int sqliteDAO::readAllData(Rows& rows) { return readRows("select * from " + quotedTable(), SIZE_MAX, rows); }

bool sqliteDAO::isValidStructure(const std::string& name, const TextTable& structure) {
    // Size is tested before either row is indexed. Surplus types are tolerated, since initParam
    // cuts them off, but a name without a type is refused.
    if (structure.size() < 2 || structure[0].empty() || structure[1].size() < structure[0].size()) {
        engine::log("%s: the structure needs names and a type for every name", name.c_str());
        return false;
    }
    for (size_t i = 0; i < structure[0].size(); ++i) {
        // Types end up unquoted in CREATE and ALTER statements, so each must pass the grammar.
        // Only those that belong to a name are checked.
        if (ColumnTypeGrammar::isValid(structure[1][i])) continue;
        engine::log("%s: column %d has a type that is not a column type; structure refused", name.c_str(),
                    static_cast<int>(i));
        return false;
    }
    return true;
}

bool sqliteDAO::initParam(const std::string& name, const TextTable& structure) {
    // Checked before anything changes: the instance serves every lookup of its table all run long.
    if (!isValidStructure(name, structure)) return false;
    size_t width = structure[0].size();
    tableName = name;
    columnNames.assign(structure[0].begin(), structure[0].end());
    // Keeps the two lists parallel: three names with five types store the first three types.
    columnTypes.assign(structure[1].begin(), structure[1].begin() + static_cast<long>(width));
    return true;
}

// Binds as many cells as the row, the width and the type list all allow; the remaining parameters
// stay NULL. SQLite numbers parameters from 1 and the vectors start at 0, hence k - 1.
int sqliteDAO::bindRow(sqlite3_stmt* stmt, const std::vector<std::string>& row, size_t width) const {
    for (size_t k = 1; k <= width && k <= columnTypes.size() && k <= row.size(); ++k) {
        const std::string& text = row[k - 1];
        int index = static_cast<int>(k);
        int rc = SQLITE_OK;
        switch (bindKindOf(columnTypes[k - 1])) {
            // strtoll takes the leading digits and reports nothing: "12abc" binds 12, and an empty
            // text binds 0.
            case BindKind::kInteger: rc = sqlite3_bind_int64(stmt, index, std::strtoll(text.c_str(), nullptr, 10)); break;
            // SQLITE_STATIC makes SQLite use the row's own buffer without copying. That holds
            // because insertRow steps and clears the bindings before the row can go away.
            case BindKind::kText: rc = sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC); break;
            case BindKind::kReal: rc = sqlite3_bind_double(stmt, index, std::strtod(text.c_str(), nullptr)); break;
            case BindKind::kNone: break;
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// The rows go through one prepared statement; the caller owns the transaction.
int sqliteDAO::insertRowsOn(SqliteConnection& db, const TextTable& rows) {
    // One mark per listed column: three columns give "VALUES (?,?,?)".
    std::vector<std::string> marks(columnNames.size(), "?");
    std::string sql = "INSERT INTO " + quotedTable() + " (" + joined(quotedNames(columnNames), ",") + ") VALUES (" +
                      joined(marks, ",") + ");";
    engine::log("sql:%s", sql.c_str());
    SqliteStatement stmt;
    int rc = stmt.prepare(db.get(), sql);
    if (rc != SQLITE_OK) {
        engine::log("PREPARE実行失敗 : %d , 原因：%s", rc, stmt.errorText(db.get()));
        return 1;
    }
    // The first row sets the width for all of them. With a first row of three cells, a fourth cell
    // in a later row is ignored.
    size_t width = rows.empty() ? 0 : rows.front().size();
    for (const auto& row : rows)
        if (insertRow(db, stmt.get(), row, width) != 0) return 1;
    return 0;
}

// Binds, steps, resets and clears one row; 1 (after its log line) on the first failure.
int sqliteDAO::insertRow(SqliteConnection& db, sqlite3_stmt* stmt, const std::vector<std::string>& row,
                         size_t width) const {
    // A failed bind skips the step, and its code is then caught by the SQLITE_DONE test below.
    int rc = bindRow(stmt, row, width);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        engine::log("SQL実行失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db.get()));
        return 1;
    }
    // A stepped statement refuses new bindings until it is reset.
    if ((rc = sqlite3_reset(stmt)) != SQLITE_OK) {
        engine::log("リセット失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db.get()));
        return 1;
    }
    // Reset keeps the old values. Without clearing them, a row with fewer cells would silently
    // inherit the previous row's data.
    if ((rc = sqlite3_clear_bindings(stmt)) != SQLITE_OK) {
        engine::log("クリアバインディング失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db.get()));
        return 1;
    }
    return 0;
}

namespace {
// BEGIN, the work, COMMIT; anything failing after BEGIN rolls the whole transaction back.
template <typename Work>
int inTransaction(SqliteConnection& db, Work&& work) {
    // A quit signal waits for the commit (or the rollback) rather than cut it.
    engine::QuitGuard unbroken;
    if (db.exec("BEGIN;") != SQLITE_OK) {
        engine::log("BEGINの失敗 : %s", db.errorText());
        return 1;
    }
    if (work() != 0) {
        db.exec("ROLLBACK;");
        return 1;
    }
    int rc = db.exec("COMMIT;");
    if (rc != SQLITE_OK) {
        engine::log("コミット失敗 : %d , 原因：%s", rc, db.errorText());
        db.exec("ROLLBACK;");
        return 1;
    }
    return 0;
}
}  // namespace

int sqliteDAO::insertParseData(const TextTable& rows) {
    SqliteConnection db;
    if (sqliteOpen(db) != SQLITE_OK) return 1;
    // Adds to whatever the table already holds; a repeated key breaks the primary key rule and
    // rolls back all the rows.
    return inTransaction(db, [&] { return insertRowsOn(db, rows); });
}

int sqliteDAO::replaceTable(const TextTable& rows) {
    SqliteConnection db;
    if (sqliteOpen(db) != SQLITE_OK) {
        engine::log("OPEN WRONG");
        return 1;
    }
    // Drop, create and fill commit together, so a failed import keeps the previous table whole.
    return inTransaction(db, [&] {
        // The order matters: once the table is dropped, createTableOn finds none and builds it
        // from the current columns instead of migrating the old one.
        if (dropTableOn(db) != SQLITE_OK || createTableOn(db) != SQLITE_OK) return 1;
        return insertRowsOn(db, rows);
    });
}

int sqliteDAO::replaceTables(const std::vector<std::pair<sqliteDAO*, const TextTable*>>& tables) {
    if (tables.empty()) return 0;
    SqliteConnection db;
    // The first entry's path opens the connection for all, so every entry must belong to the same
    // database file. The instances and row tables are borrowed and must outlive the call.
    if (tables.front().first->sqliteOpen(db) != SQLITE_OK) {
        engine::log("OPEN WRONG");
        return 1;
    }
    // One transaction for every table: an import either lands whole or leaves all as they were.
    return inTransaction(db, [&] {
        for (const auto& [dao, rows] : tables) {
            // A failure at the third table also undoes the first two, because the nonzero result
            // makes inTransaction roll back.
            if (dao->dropTableOn(db) != SQLITE_OK || dao->createTableOn(db) != SQLITE_OK) return 1;
            if (dao->insertRowsOn(db, *rows) != 0) return 1;
        }
        return 0;
    });
}

std::string sqliteDAO::replaceStatement(const Replace& r) {
    return "REPLACE INTO " + r.dao->quotedTable() + " (" + r.columns + ") VALUES (" + r.values + ");";
}

int sqliteDAO::replaceAllBySentence(const std::vector<Replace>& replaces, std::string* error) {
    if (replaces.empty()) return SQLITE_OK;
    SqliteConnection db;
    int rc = replaces.front().dao->sqliteOpen(db);
    if (rc != SQLITE_OK) {
        engine::log("OPEN WRONG");
        if (error) *error = describe(rc);
        return rc;
    }
    std::vector<std::string> statements;
    for (const Replace& r : replaces) statements.push_back(replaceStatement(r));
    return runAllOn(db, statements, error);
}

int sqliteDAO::runAllOn(SqliteConnection& db, const std::vector<std::string>& statements, std::string* error) {
    if (statements.empty()) return SQLITE_OK;
    int failed = SQLITE_OK;
    std::string why;
    int result = inTransaction(db, [&] {
        for (const std::string& sql : statements) {
            engine::log("SQL : %s", sql.c_str());
            failed = executeOne(db, sql, why);
            if (failed == SQLITE_OK) continue;
            engine::log("失敗 : %d , 原因：%s", failed, why.c_str());
            return 1;
        }
        return 0;
    });
    if (result == 0) return SQLITE_OK;
    if (failed == SQLITE_OK) why = "the commit failed";
    if (error) *error = why;
    return failed != SQLITE_OK ? failed : SQLITE_ERROR;
}

std::string sqliteDAO::describe(int resultCode) { return sqlite3_errstr(resultCode); }

// Each row is a separate executeWrite with its own connection. A failing row is logged and
// skipped, while the rows before and after it stay stored.
void sqliteDAO::insertFromPlist(const std::string& path) {
    std::vector<std::string> names = quotedNames(columnNames);
    for (const auto& values : PlistRowReader::read(path)) {
        std::vector<std::string> literals;
        for (const auto& v : values) literals.push_back(SqlText::quoteLiteral(v));
        executeWrite("insert into " + quotedTable() + " " + "(" + joined(names, ",") + ") " + " values ( " +
                     joined(literals, ",") + " )");
    }
}

void sqliteDAO::dumpRecord(const Row& row, const std::string& title) {
    engine::log("[DUMP_RECORD]-------------> %s", title.c_str());
    for (const auto& [key, value] : row) engine::log("key[%s] value[%s]", key.c_str(), value.c_str());
    engine::log("[DUMP_RECORD]<-------------");
}

void sqliteDAO::dumpTable(const Rows& rows, const std::string& title) {
    engine::log("\n[DUMP]-------------> %s", title.c_str());
    for (const auto& row : rows) {
        engine::log("    [DUMP RECORD]-------->");
        for (const auto& [key, value] : row) engine::log("    key[%s] value[%s]", key.c_str(), value.c_str());
        engine::log("    [DUMP RECORD]--------<");
    }
    engine::log("[DUMP]<------------- %s\n", title.c_str());
}
