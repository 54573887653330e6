// The data fuzz targets' database: every table created once in a temporary data folder, as a
// fresh install has it, with the log kept quiet.
#pragma once

#include <cstdlib>
#include <string>

#include "core/FileUtils.h"
#include "core/GameSettings.h"
#include "core/Log.h"
#include "data/tables/TableCatalogue.h"

namespace fuzzsupport {

inline void prepareDatabase() {
    static bool ready = [] {
        engine::Log::setQuiet(true);
        char pattern[] = "/tmp/pelto-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (!folder) std::abort();
        engine::FileUtils::getInstance().setWritablePath(std::string(folder) + "/");
        GameSettings::getInstance().set("db_passphrase", "Fz8-key!");
        TableCatalogue::createAllTables();
        TableCatalogue::registerKinds();
        return true;
    }();
    (void)ready;
}

}  // namespace fuzzsupport
