// A comma-separated column list split into trimmed names, taken by position.
#pragma once

#include <string>
#include <vector>

class __FieldName {
public:
    /// Splits at every comma and trims blanks from both ends of every piece; a trailing comma
    /// gives a last, empty piece.
    explicit __FieldName(const std::string& list);

    size_t size() const { return m_names.size(); }
    /// The piece at `index`, or "" beyond the end.
    const std::string& at(size_t index) const;
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};
