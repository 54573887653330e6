// Feeds arbitrary text to the version check's import: the version document parsed, checked and
// stored in a temporary database, and its version read back as the loading scene reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzDatabase.h"
#include "data/DataCenter.h"
#include "data/ParseCenter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::prepareDatabase();
    sqliteDAO* versions = sqliteDAO::getInstance(sqliteDAO::kVersionMaster);
    auto before = versions->columnNames;
    ParseCenter parser(ParseCenter::kVersion);
    std::string text(reinterpret_cast<const char*>(data), size);
    bool imported =
        parser.dataParse(text) && DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed) == 0;
    if (!imported && versions->columnNames != before) __builtin_trap();
    if (versions->columnNames.empty()) __builtin_trap();
    auto rows = versions->getAllData();
    volatile int version = rows.empty() ? 0 : std::atoi(rows.front()["versionNumber"].c_str());
    (void)version;
    return 0;
}
