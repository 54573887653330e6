#include "data/tables/TableDAO.h"

#include "data/tables/__FieldName.h"
#include "engine/core/Log.h"

namespace {
// The defaults matter when a column is added to a stored table: SQLite refuses a new NOT NULL
// column without one.
const char* typeText(ColumnType type) {
    switch (type) {
        case ColumnType::kPK: return "INTEGER PRIMARY KEY NOT NULL";
        case ColumnType::kPK0: return "INTEGER PRIMARY KEY NOT NULL DEFAULT 0";
        case ColumnType::kInt: return "INTEGER NOT NULL DEFAULT 0";
        case ColumnType::kText: return "TEXT NOT NULL DEFAULT 0";
        case ColumnType::kReal: return "REAL NOT NULL DEFAULT 0";
        case ColumnType::kSkip: break;
    }
    return "";
}
}  // namespace

void TableBase::setColumns(const std::string& table, const std::string& fieldList,
                           std::initializer_list<ColumnType> types) {
    tableName = table;
    __FieldName fields(fieldList);
    if (types.size() > fields.size()) engine::log("%s: more column types than names", table.c_str());
    size_t index = 0;
    // The types drive the loop, so a name without a type is dropped silently.
    for (ColumnType type : types) {
        const std::string& name = fields.at(index++);
        // The index has already moved on, so a skipped piece does not shift later pairs.
        if (type == ColumnType::kSkip || name.empty()) continue;
        columnNames.push_back(name);
        columnTypes.push_back(typeText(type));
    }
}
