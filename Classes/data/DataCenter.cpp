/*
 * Replaces database tables with parsed master data, one kind at a time or a whole registry
 * together. The kind instance first takes its columns from the "Structure" entry, then sqliteDAO
 * fills the table from the "Detail" entry. If that second step fails, the instance gets back the
 * name and columns it had, so lookups still fit the old table.
 */
#include "data/DataCenter.h"

#include "engine/core/Log.h"

namespace {
// A missing key gives one shared empty table that outlives the call, so the reference stays good
// and the structure check decides what an absent entry means.
const sqliteDAO::TextTable& entryOf(const DataCenter<sqliteDAO*>::Parsed& parsed, const std::string& key) {
    static const sqliteDAO::TextTable kEmpty;
    auto it = parsed.find(key);
    return it == parsed.end() ? kEmpty : it->second;
}

// What a kind instance describes, to put back when the database refuses the new tables.
struct Columns {
    sqliteDAO* dao;
    std::string tableName;
    std::vector<std::string> names, types;

    explicit Columns(sqliteDAO* d) : dao(d), tableName(d->tableName), names(d->columnNames), types(d->columnTypes) {}
    void restore() const {
        dao->tableName = tableName;
        dao->columnNames = names;
        dao->columnTypes = types;
    }
};
}  // namespace

int DataCenter<sqliteDAO*>::dataRegister(sqliteDAO* dao, const std::string& name, const Parsed& parsed) {
    if (!dao) return 1;
    Columns before(dao);
    if (!dao->initParam(name, entryOf(parsed, name + "Structure"))) {
        engine::log("%s: kept as it was", name.c_str());
        return 1;
    }
    if (dao->replaceTable(entryOf(parsed, name + "Detail")) == 0) return 0;
    before.restore();
    return 1;
}

int DataCenter<sqliteDAO*>::dataRegisterAll(const std::map<std::string, sqliteDAO*>& registry, const Parsed& parsed) {
    // Every structure is checked before any instance changes: a refusal leaves all lookups working.
    for (const auto& [name, dao] : registry) {
        // A null instance counts as a refusal, so the loop below can use each one unchecked.
        if (dao && sqliteDAO::isValidStructure(name, entryOf(parsed, name + "Structure"))) continue;
        engine::log("%s: structure refused; no table replaced", name.c_str());
        return 1;
    }
    std::vector<Columns> before;
    std::vector<std::pair<sqliteDAO*, const sqliteDAO::TextTable*>> tables;
    for (const auto& [name, dao] : registry) {
        before.emplace_back(dao);
        dao->initParam(name, entryOf(parsed, name + "Structure"));
        tables.emplace_back(dao, &entryOf(parsed, name + "Detail"));
    }
    if (sqliteDAO::replaceTables(tables) != 0) {
        for (const Columns& columns : before) columns.restore();
        engine::log("master import failed; every table kept as it was");
        return 1;
    }
    return 0;
}
