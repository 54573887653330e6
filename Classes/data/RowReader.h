// The fields of a database row as the game reads them: a column the row lacks reads as 0, false
// or empty text, so an older table or a short row never stops a screen.
#pragma once

#include <string>

#include "data/sqliteDAO.h"

class RowReader {
public:
    /// The column as an int (leading digits; 0 when absent or not a number).
    static int number(const sqliteDAO::Row& row, const char* key);
    /// The column as a 64-bit whole number (clock times, master versions past an int's range).
    static long long wholeNumber(const sqliteDAO::Row& row, const char* key);
    /// True only for the stored "1".
    static bool flag(const sqliteDAO::Row& row, const char* key);
    static std::string text(const sqliteDAO::Row& row, const char* key);
};
