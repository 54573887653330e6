/*
 * Converts between a comma-separated text of shots and a list of Shot values, and derives a
 * solution file's path from a map's path. Parsing yields either the whole list or an empty one
 * with an error. Formatting writes the notation that parsing reads, so a list can go out as text
 * and come back.
 */
#include "designer/ShotPlan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/StringUtil.h"

namespace {

// strtof stops at the first character it cannot use, so the text counts as a number when the end
// pointer reaches the terminator: "45x" fails. "inf" and "nan" do convert, and isfinite turns them
// down.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool ShotPlan::parse(const std::string& text, std::vector<Shot>& shots, std::string& error) {
    shots.clear();
    std::string rest = trimmed(text);
    if (rest.empty()) {
        error = "no shots";
        return false;
    }
    size_t start = 0;
    // With <=, "45:300," comes round once more at start 7, the text's size, and its empty last
    // piece is an error. With < the trailing comma would pass unnoticed.
    while (start <= rest.size()) {
        size_t comma = rest.find(',', start);
        std::string piece = trimmed(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        size_t colon = piece.find(':');
        Shot shot;
        if (colon == std::string::npos || !parseNumber(piece.substr(0, colon), shot.angle) ||
            !parseNumber(piece.substr(colon + 1), shot.pull) || shot.pull <= 0) {
            error = "\"" + piece + "\" is not ANGLE:PULL (degrees and a positive drag length)";
            shots.clear();
            return false;
        }
        shots.push_back(shot);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

std::string ShotPlan::format(const std::vector<Shot>& shots) {
    std::string text;
    for (const Shot& shot : shots)
        text += MLUtil::StringUtil::formatText("%s%g:%g", text.empty() ? "" : ",", shot.angle, shot.pull);
    return text;
}

std::string ShotPlan::solutionPathFor(const std::string& tmxPath) {
    const std::string ext = ".tmx";
    // The match is case-sensitive: "a.tmx" gives "a.solution", but "a.TMX" gives "a.TMX.solution".
    if (tmxPath.size() >= ext.size() && tmxPath.compare(tmxPath.size() - ext.size(), ext.size(), ext) == 0)
        return tmxPath.substr(0, tmxPath.size() - ext.size()) + ".solution";
    return tmxPath + ".solution";
}
