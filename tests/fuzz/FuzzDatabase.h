// What the data fuzz targets share: temporary folders removed at exit, and a database with every
// table created once, as a fresh install has it, with the log kept quiet.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "data/tables/TableCatalogue.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fuzzsupport {

/// A fresh folder under /tmp, removed when the fuzzer exits.
inline std::string temporaryFolder(const char* prefix) {
    static std::vector<std::string> folders;
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* folder = mkdtemp(pattern.data());
    if (!folder) std::abort();
    if (folders.empty())
        std::atexit([] {
            for (const auto& f : folders)
                std::filesystem::remove_all(f);
        });
    folders.push_back(folder);
    return std::string(folder) + "/";
}

inline void prepareDatabase() {
    static bool ready = [] {
        engine::Log::setQuiet(true);
        engine::FileUtils::getInstance().setWritablePath(temporaryFolder("pelto-fuzz-data"));
        GameSettings::getInstance().set("db_passphrase", "Fz8-key!");
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
        return true;
    }();
    (void)ready;
}

}  // namespace fuzzsupport
