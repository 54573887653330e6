// What a master document refers to must be in the same document: a gacha row names a character,
// an evolution its base, a stage its map, a banner its picture, a prize its ranking, a map its
// girls and obstacles. A document with a dangling reference would store a character that does not
// exist or a stage that can never start, so it is refused whole, with one line naming the row.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/DataCenter.h"

class MasterReferences {
public:
    /// True when every reference of `parsed` (ParseCenter's rows) resolves and every map can be
    /// played; otherwise false after one log line, prefixed with `label`, naming the table and row.
    static bool check(const DataCenter<sqliteDAO*>::Parsed& parsed, const char* label);

private:
    // One table of the document: its column names and its records as texts.
    class Table {
    public:
        Table(const DataCenter<sqliteDAO*>::Parsed& parsed, const std::string& name);
        size_t size() const { return m_rows ? m_rows->size() : 0; }
        /// The value of a column ("" when the table has no such column).
        const std::string& text(size_t row, const std::string& column) const;
        /// The value as a whole number; 0 for a text that is none (as the game's readers take it).
        long long number(size_t row, const std::string& column) const;
        std::set<long long> ids() const;

        const std::string name;

    private:
        std::vector<std::string> m_names;
        const std::vector<std::vector<std::string>>* m_rows = nullptr;
    };

    MasterReferences(const DataCenter<sqliteDAO*>::Parsed& parsed, const char* label);
    bool refuse(const Table& table, size_t row, const std::string& problem) const;
    bool mustName(const Table& table, const std::string& column, const Table& target, bool zeroIsNone) const;
    bool checkEvolutions() const;
    bool checkStagesHaveMaps(const Table& stages, const Table& maps) const;
    bool checkBanners() const;
    bool checkRewards(const Table& rewards) const;
    bool checkMaps(const Table& maps) const;
    /// Why a map cannot be built from this document, or empty.
    std::string problemOfMap(const std::string& tmx, int stage) const;

    const DataCenter<sqliteDAO*>::Parsed& m_parsed;
    const char* m_label;
    Table m_characters;
    std::set<long long> m_girlIds;
    std::set<std::string> m_jammerKeys;
};
