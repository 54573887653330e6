// Which tables a downloaded document carries and how its JSON becomes rows of texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <picojson.h>

#include "data/DataCenter.h"
#include "data/sqliteDAO.h"

class ParseCenter {
public:
    enum kMasterType { kMaster = 0, kVersion = 1 };

    explicit ParseCenter(int kind);

    /// Parses and checks the whole document; false (logged, nothing kept) when it is not JSON,
    /// any registered table is missing or malformed, a value does not fit its column's type, or
    /// (master document) a reference does not resolve or a map cannot be played.
    bool dataParse(const std::string& text);
    /// The "key_%d" texts of a names or types object, `limit` of them (−1: its "num").
    std::vector<std::string> parseStructureData(const picojson::object& object);
    /// One record's values in column order, numbers as "%lf" texts.
    std::vector<std::string> parseInsertData(const std::vector<std::vector<std::string>>& structure,
                                             const picojson::object& object);

    /// Table name → kind instance, ordered by name.
    std::map<std::string, sqliteDAO*> registry;
    /// "<table>Structure" and "<table>Detail" rows.
    DataCenter<sqliteDAO*>::Parsed parsed;

private:
    bool parseTable(const std::string& name, const picojson::value& array);
    bool checkStructure(const std::string& name, const picojson::value& names, const picojson::value& types);
    bool checkRecord(const std::string& name, size_t index, const picojson::value& record, size_t width);
    bool checkWeights(const std::string& name);
    /// Each value fits its column's type: a whole number in an INTEGER column, a number in a REAL one.
    bool checkTypes(const std::string& name, size_t index, const picojson::object& record,
                    const std::vector<std::vector<std::string>>& structure);

    int m_kind;
    // Names the document in log lines.
    const char* m_label;
};
