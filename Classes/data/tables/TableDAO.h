// Shared base of the table classes: the per-class singleton and the built-in column list.
// A table class only states its table name, its column list and each column's type.
#pragma once

#include <initializer_list>
#include <string>

#include "data/sqliteDAO.h"

/// Type texts of the built-in column lists. kSkip leaves that piece of the list out.
enum class ColumnType { kPK, kPK0, kInt, kText, kReal, kSkip };

class TableBase : public sqliteDAO {
public:
    using sqliteDAO::initParam;
    virtual ~TableBase() = default;
    /// Sets tableName and appends the class's columns.
    virtual void initParam() = 0;
    /// Creates the table, or appends the columns a stored table lacks.
    int createTable() { return sqliteDAO::createTable(); }

protected:
    /// Appends the pieces of `fieldList` with their types, position by position.
    void setColumns(const std::string& table, const std::string& fieldList, std::initializer_list<ColumnType> types);
};

template <typename Derived>
class TableDAO : public TableBase {
public:
    /// The process-wide instance of this table class, created on first use and never destroyed.
    static Derived* getInstance() {
        if (!m_mySingleton) {
            m_mySingleton = new Derived();
            m_mySingleton->initParam();
        }
        return m_mySingleton;
    }

private:
    static inline Derived* m_mySingleton = nullptr;
};
