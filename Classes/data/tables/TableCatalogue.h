// The 28 table classes in kind order (which is also the start-up creation order).
#pragma once

#include <vector>

class TableBase;

class TableCatalogue {
public:
    /// The table-class singletons, element i being table kind i.
    static std::vector<TableBase*> all();
    /// Creates (or migrates) every table, in kind order.
    static void createAllTables();
    /// Gives every kind instance of sqliteDAO::getInstance the database path and its table name.
    static void registerKinds();
};
