#include "data/DataCenter.h"

#include "core/Log.h"

namespace {
const sqliteDAO::TextTable& entryOf(const DataCenter<sqliteDAO*>::Parsed& parsed, const std::string& key) {
    static const sqliteDAO::TextTable kEmpty;
    auto it = parsed.find(key);
    return it == parsed.end() ? kEmpty : it->second;
}
}  // namespace

int DataCenter<sqliteDAO*>::dataRegister(sqliteDAO* dao, const std::string& name, const Parsed& parsed) {
    if (!dao) return 1;
    if (!dao->initParam(name, entryOf(parsed, name + "Structure"))) {
        engine::log("%s: kept as it was", name.c_str());
        return 1;
    }
    return dao->replaceTable(entryOf(parsed, name + "Detail"));
}

int DataCenter<sqliteDAO*>::dataRegisterAll(const std::map<std::string, sqliteDAO*>& registry, const Parsed& parsed) {
    std::vector<std::pair<sqliteDAO*, const sqliteDAO::TextTable*>> tables;
    for (const auto& [name, dao] : registry) {
        if (!dao || !dao->initParam(name, entryOf(parsed, name + "Structure"))) {
            engine::log("%s: structure refused; no table replaced", name.c_str());
            return 1;
        }
        tables.emplace_back(dao, &entryOf(parsed, name + "Detail"));
    }
    if (sqliteDAO::replaceTables(tables) != 0) {
        engine::log("master import failed; every table kept as it was");
        return 1;
    }
    return 0;
}
