// Which type texts a downloaded structure may declare.
#include <gtest/gtest.h>

#include "data/ColumnTypeGrammar.h"

namespace {

// Checks ColumnTypeGrammar::isValid against a table of type texts, each paired with the expected
// verdict. The fixture has no state; every pair below becomes a test of its own, so one wrong
// verdict does not hide the others.
struct TypeCase {
    const char* text;
    bool valid;
};

class ColumnTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ColumnTypes, AcceptsPlainColumnTypesOnly) {
    // The text is printed in quotes so that an empty or padded one can be recognised in a failure.
    EXPECT_EQ(ColumnTypeGrammar::isValid(GetParam().text), GetParam().valid) << "\"" << GetParam().text << "\"";
}

// A semicolon is accepted inside a closed quoted default, where it is only data, and refused
// outside one. Parentheses may hold a size, as in varchar(255), but not a default, as in DEFAULT
// (1).
INSTANTIATE_TEST_SUITE_P(
    Texts, ColumnTypes,
    ::testing::Values(
        // Every form the built-in lists and the master documents use.
        TypeCase{"INTEGER PRIMARY KEY NOT NULL", true}, TypeCase{"INTEGER PRIMARY KEY NOT NULL DEFAULT 0", true},
        TypeCase{"INTEGER NOT NULL DEFAULT 0", true}, TypeCase{"TEXT NOT NULL DEFAULT 0", true},
        TypeCase{"REAL NOT NULL DEFAULT 0", true}, TypeCase{"INTEGER NOT NULL", true},
        TypeCase{"TEXT NOT NULL", true}, TypeCase{"REAL NOT NULL", true},
        // Forms an asset server may add for extra columns.
        TypeCase{"", true}, TypeCase{"varchar(255) not null", true}, TypeCase{"DECIMAL (10, 2)", true},
        TypeCase{"DOUBLE PRECISION DEFAULT -1.5e3", true}, TypeCase{"TEXT DEFAULT 'it''s; DROP TABLE x'", true},
        TypeCase{"  BLOB  ", true}, TypeCase{"NOT NULL DEFAULT +2", true},
        // Anything that is more than a column type.
        TypeCase{"TEXT); DROP TABLE user_data; --", false}, TypeCase{"TEXT, evil TEXT", false},
        TypeCase{"TEXT; DROP TABLE x", false}, TypeCase{"TEXT DEFAULT (1)", false},
        TypeCase{"TEXT CHECK (1)", false}, TypeCase{"TEXT REFERENCES user_data", false},
        TypeCase{"TEXT DEFAULT 'open", false}, TypeCase{"TEXT DEFAULT", false}, TypeCase{"TEXT DEFAULT 1x", false},
        TypeCase{"TEXT NOT", false}, TypeCase{"TEXT -- comment", false}, TypeCase{"TEXT /* c */", false},
        TypeCase{"VARCHAR(", false}, TypeCase{"VARCHAR(1", false}, TypeCase{"(5)", false},
        TypeCase{"TEXT COLLATE NOCASE", false}, TypeCase{"INTEGER PRIMARY KEY AUTOINCREMENT", false},
        TypeCase{"\"TEXT\"", false}));

}  // namespace
