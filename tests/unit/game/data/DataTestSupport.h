// Shared fixture of the data tests: a temporary data folder with its own encrypted database,
// a known passphrase and the log lines of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "data/SqlText.h"
#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"
#include "data/sqliteDAO.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

namespace datatest {

inline constexpr const char* kPassphrase = "Ts8-key!";

// The folder lives for the whole test program: the table singletons keep the path they were
// created with, so every test uses the same folder and starts from a removed database file.
inline const std::string& dataFolder() { return testsupport::TempDir::forProgram().path(); }

// The data tests name it without its namespace.
using LogCapture = testsupport::LogCapture;

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(dataFolder());
        std::filesystem::remove(dbFile());
        GameSettings::getInstance().set("db_passphrase", kPassphrase);
        engine::Log::setQuiet(true);
        m_log.start();
    }
    void TearDown() override {
        m_log.stop();
        engine::Log::setQuiet(false);
    }

    static std::string dbFile() { return dataFolder() + "pelto.db"; }

    /// A plain instance on the test database, as the master import uses one.
    static sqliteDAO plainTable(const std::string& name, std::vector<std::string> names,
                                std::vector<std::string> types) {
        sqliteDAO dao;
        dao.dbPath = dbFile();
        dao.tableName = name;
        dao.columnNames = std::move(names);
        dao.columnTypes = std::move(types);
        return dao;
    }

    /// Column names of a stored table, in table order, read past the access class.
    static std::vector<std::string> storedColumns(const std::string& table) {
        std::vector<std::string> names;
        SqliteConnection db;
        if (db.open(dbFile(), kPassphrase) != SQLITE_OK) return names;
        SqliteStatement stmt;
        if (stmt.prepare(db.get(), "PRAGMA table_info(" + SqlText::quoteIdentifier(table) + ");") != SQLITE_OK)
            return names;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)));
        return names;
    }

    /// Every schema entry as "type name: sql", to see that nothing else changed.
    static std::set<std::string> schema() {
        sqliteDAO master = plainTable("sqlite_master", {}, {});
        std::set<std::string> entries;
        for (auto& row : master.getAllData()) entries.insert(row["type"] + " " + row["name"] + ": " + row["sql"]);
        return entries;
    }

    static std::set<std::string> tableNames() {
        sqliteDAO master = plainTable("sqlite_master", {}, {});
        std::set<std::string> names;
        for (auto& row : master.getDataBySentence("type = 'table'", 0)) names.insert(row["name"]);
        return names;
    }

    LogCapture m_log;
};

}  // namespace datatest
