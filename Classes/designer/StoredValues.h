// Values read back from the database file through a connection of its own (read-only, keyed
// with the settings' passphrase): what they show is what reached the file, not what the game
// holds in memory. The session player prints nothing as stored before it has read it here.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <string>
#include <vector>

class StoredValues {
public:
    explicit StoredValues(std::string dbPath) : m_path(std::move(dbPath)) {}
    ~StoredValues();
    StoredValues(const StoredValues&) = delete;
    StoredValues& operator=(const StoredValues&) = delete;

    /// The first column of every row of one query of ours; false with `error` set when the file
    /// does not open with the key or the query fails.
    bool column(const std::string& query, std::vector<std::string>& values, std::string& error);
    /// The first column of the first row as a number (`fallback` when there is no row); false
    /// with `error` set as column() does.
    bool number(const std::string& query, long long& value, std::string& error, long long fallback = 0);

private:
    bool open(std::string& error);

    std::string m_path;
    sqlite3* m_db = nullptr;
};
