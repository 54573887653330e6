// Master import speed: 100,000 rows through sqliteDAO::insertParseData against the same rows fed
// to the sqlcipher command-line tool in one transaction, both on an encrypted file in /tmp.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kPassphrase = "Bench8pw";

const std::vector<std::string> kNames = {"id", "stageId", "name", "value", "tmx"};
const std::vector<std::string> kTypes = {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL", "TEXT NOT NULL",
                                         "REAL NOT NULL", "TEXT NOT NULL"};

// Rows as the master document delivers them: numbers as "%lf" texts.
sqliteDAO::TextTable makeRows() {
    sqliteDAO::TextTable rows;
    rows.reserve(kRows);
    char number[64];
    for (int i = 1; i <= kRows; ++i) {
        std::vector<std::string> row;
        std::snprintf(number, sizeof number, "%lf", static_cast<double>(i));
        row.emplace_back(number);
        std::snprintf(number, sizeof number, "%lf", static_cast<double>(i % 97));
        row.emplace_back(number);
        row.push_back("stage name " + std::to_string(i));
        std::snprintf(number, sizeof number, "%lf", i * 0.25);
        row.emplace_back(number);
        row.push_back("<map width=\"16\" height=\"28\"><object id=\"" + std::to_string(i) + "\"/></map>");
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::string& folder() {
    static std::string path = [] {
        char pattern[] = "/tmp/pelto-bench-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return path;
}

void setUp() {
    engine::FileUtils::getInstance().setWritablePath(folder());
    GameSettings::getInstance().set("db_passphrase", kPassphrase);
    engine::Log::setQuiet(true);
}

sqliteDAO& table() {
    static sqliteDAO dao = [] {
        setUp();
        sqliteDAO d;
        d.initParam("bulk", {kNames, kTypes});
        return d;
    }();
    return dao;
}

std::string sqlValue(const std::string& text, const std::string& type) {
    if (type == "TEXT NOT NULL") return "'" + text + "'";
    if (type == "REAL NOT NULL") return text;
    return std::to_string(std::strtoll(text.c_str(), nullptr, 10));
}

// The same rows as SQL scripts for the command-line tool. `replace`: drop, create and insert
// inside one transaction, as replaceTable does; otherwise only the inserts, in one transaction,
// into a table the untimed set-up script has just made empty (as BM_InsertParseData).
std::string tableSql() {
    std::string sql = "CREATE TABLE bulk (";
    for (size_t i = 0; i < kNames.size(); ++i) sql += (i ? ", " : "") + kNames[i] + " " + kTypes[i];
    return sql + ");\n";
}

std::string writeCliScript(const sqliteDAO::TextTable& rows, bool replace) {
    std::string path = folder() + (replace ? "replace.sql" : "insert.sql");
    std::ofstream out(path);
    out << "PRAGMA key = '" << kPassphrase << "';\nBEGIN;\n";
    if (replace) out << "DROP TABLE IF EXISTS bulk;\n" << tableSql();
    for (const auto& row : rows) {
        out << "INSERT INTO bulk VALUES (";
        for (size_t i = 0; i < row.size(); ++i) out << (i ? "," : "") << sqlValue(row[i], kTypes[i]);
        out << ");\n";
    }
    out << "COMMIT;\n";
    return path;
}

std::string writeEmptyTableScript() {
    std::string path = folder() + "empty-table.sql";
    std::ofstream(path) << "PRAGMA key = '" << kPassphrase << "';\nDROP TABLE IF EXISTS bulk;\n" << tableSql();
    return path;
}

void BM_InsertParseData(benchmark::State& state) {
    static const sqliteDAO::TextTable rows = makeRows();
    sqliteDAO& dao = table();
    for (auto _ : state) {
        state.PauseTiming();
        dao.dropTable();
        dao.createTable();
        state.ResumeTiming();
        if (dao.insertParseData(rows) != 0) state.SkipWithError("insertParseData failed");
    }
    if (dao.countAlldata() != kRows) state.SkipWithError("row count differs");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertParseData)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The whole import path: drop, create and insert in one transaction.
void BM_ReplaceTable(benchmark::State& state) {
    static const sqliteDAO::TextTable rows = makeRows();
    sqliteDAO& dao = table();
    for (auto _ : state)
        if (dao.replaceTable(rows) != 0) state.SkipWithError("replaceTable failed");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReplaceTable)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int runCli(const std::string& script) {
    std::string command = "sqlcipher '" + folder() + "cli.db' < '" + script + "' > /dev/null";
    return std::system(command.c_str());
}

// Same work as BM_InsertParseData: 100,000 inserts in one transaction into an empty table.
void BM_SqlcipherCliInsert(benchmark::State& state) {
    setUp();
    std::string script = writeCliScript(makeRows(), false), empty = writeEmptyTableScript();
    for (auto _ : state) {
        state.PauseTiming();
        if (runCli(empty) != 0) state.SkipWithError("sqlcipher failed (is the sqlcipher tool installed?)");
        state.ResumeTiming();
        if (runCli(script) != 0) state.SkipWithError("sqlcipher failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqlcipherCliInsert)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Same work as BM_ReplaceTable: drop a table of 100,000 rows, create and refill it, one transaction.
void BM_SqlcipherCliReplace(benchmark::State& state) {
    setUp();
    std::string script = writeCliScript(makeRows(), true);
    if (runCli(script) != 0) return state.SkipWithError("sqlcipher failed (is the sqlcipher tool installed?)");
    for (auto _ : state)
        if (runCli(script) != 0) state.SkipWithError("sqlcipher failed");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqlcipherCliReplace)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// What every CLI run pays before its first row: process start, key derivation, schema read.
void BM_SqlcipherCliStartup(benchmark::State& state) {
    setUp();
    std::string script = folder() + "empty.sql";
    std::ofstream(script) << "PRAGMA key = '" << kPassphrase << "';\nSELECT count(*) FROM sqlite_master;\n";
    for (auto _ : state)
        if (runCli(script) != 0) state.SkipWithError("sqlcipher failed");
}
BENCHMARK(BM_SqlcipherCliStartup)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    return 0;
}
