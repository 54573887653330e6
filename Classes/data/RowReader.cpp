/*
 * Reads single columns of a database row, with one lookup that tells an absent column from a
 * stored value.
 */
#include "data/RowReader.h"

#include <cstdlib>

namespace {
const std::string* field(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? nullptr : &it->second;
}
}  // namespace

int RowReader::number(const sqliteDAO::Row& row, const char* key) {
    const std::string* value = field(row, key);
    // Reading stops at the first non-digit, so "3.000000" gives 3.
    return value ? std::atoi(value->c_str()) : 0;
}

long long RowReader::wholeNumber(const sqliteDAO::Row& row, const char* key) {
    const std::string* value = field(row, key);
    return value ? std::strtoll(value->c_str(), nullptr, 10) : 0;
}

bool RowReader::flag(const sqliteDAO::Row& row, const char* key) {
    const std::string* value = field(row, key);
    // Compares the exact text: "1.000000" and "true" both read as false.
    return value && *value == "1";
}

std::string RowReader::text(const sqliteDAO::Row& row, const char* key) {
    const std::string* value = field(row, key);
    return value ? *value : std::string();
}
