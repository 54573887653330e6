/*
 * Builds quoted SQL text and judges what follows a statement.
 */
#include "data/SqlText.h"

namespace {
std::string quoteWith(const std::string& text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (char c : text) {
        // Doubling keeps the quote inside the text: it's becomes 'it''s' as a literal.
        if (c == quote) out.push_back(quote);
        out.push_back(c);
    }
    out.push_back(quote);
    return out;
}
}  // namespace

std::string SqlText::quoteIdentifier(const std::string& name) { return quoteWith(name, '"'); }

std::string SqlText::quoteLiteral(const std::string& value) { return quoteWith(value, '\''); }

bool SqlText::isEmptyTail(const char* tail) {
    if (!tail) return true;
    for (; *tail; ++tail) {
        char c = *tail;
        // Anything else counts as a further statement, even a trailing SQL comment.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';') return false;
    }
    return true;
}
