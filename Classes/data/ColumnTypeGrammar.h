// The column type texts a downloaded table structure may declare. Anything else is refused, so a
// structure can only ever describe columns, never add SQL of its own.
#pragma once

#include <string>

class ColumnTypeGrammar {
public:
    /// Accepts: [type words [ "(" number [ "," number ] ")" ]] followed by any of NOT NULL,
    /// PRIMARY KEY, DEFAULT number, DEFAULT 'text' (case-insensitive, blanks between tokens).
    static bool isValid(const std::string& typeText);
};
