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
