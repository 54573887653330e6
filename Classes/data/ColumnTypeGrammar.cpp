/*
 * Checks a column type text by walking it once from left to right, with no backtracking. Scanner
 * holds the position and offers small steps that skip blanks and consume a token when it matches.
 * isValid first takes the optional type name with its size, then constraints until the text ends;
 * the first token that fits neither refuses the whole text. For example "DECIMAL(10,2) NOT NULL"
 * passes, while a ";" after it does not.
 */
#include "data/ColumnTypeGrammar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {
// Words SQL uses to name column types; a type may combine several ("DOUBLE PRECISION").
constexpr std::array<std::string_view, 26> kTypeWords = {
    "INTEGER", "INT", "TINYINT", "SMALLINT", "MEDIUMINT", "BIGINT", "UNSIGNED", "BOOLEAN", "BOOL",
    "TEXT", "CHAR", "VARCHAR", "CHARACTER", "VARYING", "NCHAR", "NVARCHAR", "CLOB", "NATIVE",
    "REAL", "DOUBLE", "PRECISION", "FLOAT", "NUMERIC", "DECIMAL", "BLOB", "DATETIME"};

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    bool atEnd() { skipBlanks(); return m_pos >= m_text.size(); }
    bool peekChar(char c) { skipBlanks(); return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool takeChar(char c) {
        if (!peekChar(c)) return false;
        ++m_pos;
        return true;
    }
    // The next word in upper case, without consuming it ("" when no word follows).
    std::string peekWord() {
        // Moves the position to the start of the word; takeWord relies on this when it adds the
        // word's length.
        skipBlanks();
        std::string word;
        for (size_t i = m_pos; i < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[i])); ++i)
            word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[i]))));
        return word;
    }
    bool takeWord(std::string_view word) {
        // Whole words are compared, so "NOTNULL" does not match "NOT".
        if (peekWord() != word) return false;
        m_pos += word.size();
        return true;
    }
    bool takeNumber();
    bool takeQuotedText();

private:
    void skipBlanks() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    bool takeDigits() {
        size_t start = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        return m_pos > start;
    }

    // Held by reference: the text must outlive the scanner.
    const std::string& m_text;
    size_t m_pos = 0;
};

// [+-]digits[.digits][e[+-]digits]
bool Scanner::takeNumber() {
    // On failure the position may stay partway through the number, so a caller has to give up on
    // false, as those below do.
    skipBlanks();
    if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
    // Digits are required before a point and after it: "-1.5e3" passes, ".5" and "1." do not.
    if (!takeDigits()) return false;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        ++m_pos;
        if (!takeDigits()) return false;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        ++m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
        if (!takeDigits()) return false;
    }
    // A number runs into no letter or quote: "1x" or "1'" is not a number.
    return m_pos >= m_text.size() || !std::isalnum(static_cast<unsigned char>(m_text[m_pos]));
}

// '...' where a quote inside is written twice.
bool Scanner::takeQuotedText() {
    if (!takeChar('\'')) return false;
    while (m_pos < m_text.size()) {
        if (m_text[m_pos++] != '\'') continue;
        // In 'a''b' the second quote is followed by another, so both are skipped and the text goes
        // on to the last quote. Text that ends before a closing quote is refused.
        if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
            ++m_pos;
            continue;
        }
        return true;
    }
    return false;
}

bool isTypeWord(const std::string& word) {
    return std::find(kTypeWords.begin(), kTypeWords.end(), word) != kTypeWords.end();
}

bool takeTypeName(Scanner& in) {
    bool any = false;
    while (isTypeWord(in.peekWord())) any = in.takeWord(in.peekWord());
    // The type name is optional: with no type word this succeeds and leaves the rest to the
    // constraints, where a lone "(5)" is refused.
    if (!any || !in.takeChar('(')) return true;
    if (!in.takeNumber()) return false;
    if (in.takeChar(',') && !in.takeNumber()) return false;
    return in.takeChar(')');
}

bool takeConstraint(Scanner& in) {
    // Once the first word is taken, the second must follow; no other constraint is tried.
    if (in.takeWord("NOT")) return in.takeWord("NULL");
    if (in.takeWord("PRIMARY")) return in.takeWord("KEY");
    if (!in.takeWord("DEFAULT")) return false;
    return in.peekChar('\'') ? in.takeQuotedText() : in.takeNumber();
}
}  // namespace

bool ColumnTypeGrammar::isValid(const std::string& typeText) {
    Scanner in(typeText);
    if (!takeTypeName(in)) return false;
    // Each accepted constraint consumes at least one word, so the loop ends. Order and repetition
    // are not checked.
    while (!in.atEnd())
        if (!takeConstraint(in)) return false;
    return true;
}
