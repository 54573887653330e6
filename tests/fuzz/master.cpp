// Feeds arbitrary text to the master-data import as the loading scene runs it: the parser's checks,
// the structure checks and the replacement of every table in a temporary database. Whatever the
// text, nothing ends the process, a refused document changes no table instance, and an accepted
// one holds only weights the draws can take.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzDatabase.h"
#include "data/DataCenter.h"
#include "data/ParseCenter.h"

namespace {
std::map<std::string, std::vector<std::string>> columnsOf(const std::map<std::string, sqliteDAO*>& registry) {
    std::map<std::string, std::vector<std::string>> columns;
    for (const auto& [name, dao] : registry)
        columns[name] = dao->columnNames;
    return columns;
}

// Every stored weight is one the cumulative draw takes: 0 … INT_MAX.
void checkWeights(sqliteDAO::kTable kind) {
    for (auto& row : sqliteDAO::getInstance(kind)->getAllData()) {
        long long weight = std::strtoll(row["probability"].c_str(), nullptr, 10);
        if (weight < 0 || weight > INT_MAX) __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::prepareDatabase();
    ParseCenter parser(ParseCenter::kMaster);
    auto before = columnsOf(parser.registry);
    std::string text(reinterpret_cast<const char*>(data), size);
    bool imported =
        parser.dataParse(text) && DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed) == 0;
    auto after = columnsOf(parser.registry);
    if (!imported && after != before) __builtin_trap();
    for (const auto& [name, columns] : after)
        if (columns.empty()) __builtin_trap();
    if (imported) {
        checkWeights(sqliteDAO::kGacha);
        checkWeights(sqliteDAO::kBanner);
    }
    return 0;
}
