// Quoting of names and values that come from outside the game (downloaded structures, plists).
#pragma once

#include <string>

class SqlText {
public:
    /// "name" with every double quote doubled: any text becomes exactly one identifier.
    static std::string quoteIdentifier(const std::string& name);
    /// 'value' with every single quote doubled: any text becomes exactly one string literal.
    static std::string quoteLiteral(const std::string& value);
    /// True when only blanks and semicolons follow: what a prepare leaves after one statement.
    static bool isEmptyTail(const char* tail);
};
