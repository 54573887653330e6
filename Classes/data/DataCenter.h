// Replaces one master table from parsed master data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/sqliteDAO.h"

template <typename T>
class DataCenter;

template <>
class DataCenter<sqliteDAO*> {
public:
    /// Parsed master data: "<table>Structure" (names row, types row) and "<table>Detail" (records).
    using Parsed = std::map<std::string, std::vector<std::vector<std::string>>>;

    /// Sets the kind instance's columns from the structure, then drops, re-creates and fills the
    /// table in one transaction. A refused structure or any failure leaves the table as it was.
    /// Returns 0 on success, 1 otherwise.
    static int dataRegister(sqliteDAO* dao, const std::string& name, const Parsed& parsed);
    /// dataRegister for every table of `registry` at once: the structures are all checked first,
    /// then every table is replaced in one transaction. Any refusal or failure changes nothing.
    static int dataRegisterAll(const std::map<std::string, sqliteDAO*>& registry, const Parsed& parsed);
};
