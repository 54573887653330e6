// The one access class of the database "pelto.db": creating, migrating, writing and reading a
// table. Every operation opens its own keyed connection and closes it before returning.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class SqliteConnection;
struct sqlite3_stmt;

class sqliteDAO {
public:
    /// Table kinds of the registry, in start-up creation order.
    enum kTable {
        kCharacter, kStage, kStageEvent, kArea, kAreaUnlock, kGacha, kRanking, kRankingPresent,
        kRankingLoopReward, kGirl, kJammer, kJammerSerif, kSerif, kParameter, kWord, kLocalPush,
        kBannerImage, kBanner, kTiled, kTiledEvent, kUserCharacter, kUserGirl, kUserStage,
        kUserStageEvent, kUserData, kUserRanking, kUserConfig, kVersionMaster, kTableCount
    };
    /// One row: column name → value as text (NULL reads as "").
    using Row = std::map<std::string, std::string>;
    using Rows = std::vector<Row>;
    /// Rows of texts as the master import hands them over.
    using TextTable = std::vector<std::vector<std::string>>;

    /// Sets dbPath to the writable folder + "pelto.db".
    sqliteDAO();

    std::string dbPath;
    std::string tableName;
    /// Element 0 is the key column.
    std::vector<std::string> columnNames;
    /// SQL type text per column, parallel to columnNames.
    std::vector<std::string> columnTypes;

    /// Opens dbPath and applies the passphrase; 0 on success, else the failing result code.
    int sqliteOpen(SqliteConnection& db) const;
    bool existTable(SqliteConnection& db) const;
    /// Creates the table, or migrates it by appending missing columns; 0 also when it exists.
    int createTable();
    /// Adds the listed columns the stored table lacks; false when the counts already match.
    bool isLackingForColumns(SqliteConnection& db);
    int alterTable(int index);
    int dropTable();

    int insertDataBySentence(const std::string& columns, const std::string& values);
    int replaceBySentence(const std::string& columns, const std::string& values);
    /// One REPLACE of `replaceBySentence` for a table, to run with others in one transaction.
    struct Replace {
        sqliteDAO* dao;
        std::string columns, values;
    };
    /// Runs every replace in one transaction of one database: all are stored or none. 0 on
    /// success, else the failing result code (everything rolled back) and, in `error`, why.
    static int replaceAllBySentence(const std::vector<Replace>& replaces, std::string* error = nullptr);
    /// The statement one Replace runs.
    static std::string replaceStatement(const Replace& replace);
    /// Runs the statements in one transaction on `db` (a connection the caller owns, such as a
    /// save thread's): all are stored or none. Result and `error` as replaceAllBySentence.
    static int runAllOn(SqliteConnection& db, const std::vector<std::string>& statements, std::string* error = nullptr);
    /// The database's words for a result code ("attempt to write a readonly database").
    static std::string describe(int resultCode);
    int updateBySentence(const std::string& assignments, const std::string& condition);
    int deleteBySentence(const std::string& condition);

    int countAlldata();
    Row getDataById(int id);
    std::string getOneDataById(int id, const std::string& column);
    Rows getDataBySentence(const std::string& condition, int limit);
    /// Values are quoted and escaped, so any value text stays a value.
    Rows getDataByCondition(const std::map<std::string, std::string>& condition);
    Rows getAllData();
    /// getAllData that says whether it could read the whole table: 0, or the failing result
    /// code with `rows` empty (never a part of the table passed off as all of it).
    int readAllData(Rows& rows);

    /// Inserts all rows in one transaction; 0 on success, 1 (everything rolled back) on failure.
    int insertParseData(const TextTable& rows);
    /// Drops, re-creates and fills the table in one transaction; on any failure the previous
    /// table and its rows stay as they were. 0 on success, 1 on failure.
    int replaceTable(const TextTable& rows);
    /// Takes the name and the columns of a downloaded structure (row 0 names, row 1 types).
    /// Returns false, changing nothing, when the structure is refused (see isValidStructure).
    bool initParam(const std::string& name, const TextTable& structure);
    /// True when the structure has names, a type for every name, and every type is a plain
    /// column type; otherwise logs why and returns false.
    static bool isValidStructure(const std::string& name, const TextTable& structure);
    /// replaceTable for several tables of one database in one transaction: all or none change.
    static int replaceTables(const std::vector<std::pair<sqliteDAO*, const TextTable*>>& tables);
    void insertFromPlist(const std::string& path);

    std::string getDBPath() const { return dbPath; }
    static void dumpRecord(const Row& row, const std::string& title);
    static void dumpTable(const Rows& rows, const std::string& title);

    /// The plain instance of a table kind, created on first request and kept for the process.
    static sqliteDAO* getInstance(kTable kind);

private:
    int createTableOn(SqliteConnection& db);
    int dropTableOn(SqliteConnection& db);
    int insertRowsOn(SqliteConnection& db, const TextTable& rows);
    int insertRow(SqliteConnection& db, sqlite3_stmt* stmt, const std::vector<std::string>& row, size_t width) const;
    int bindRow(sqlite3_stmt* stmt, const std::vector<std::string>& row, size_t width) const;
    int executeWrite(const std::string& sql);
    static int executeOne(SqliteConnection& db, const std::string& sql, std::string& error);
    Rows readRows(const std::string& sql, size_t maxRows);
    int readRows(const std::string& sql, size_t maxRows, Rows& rows);
    std::string createStatement() const;
    std::string alterStatement(size_t index) const;
    std::string quotedTable() const;
};
