// Shots written as text, "ANGLE:PULL,ANGLE:PULL,…": ANGLE the direction the arrow leaves in
// (degrees counter-clockwise from +x), PULL the drag length in design units.
#pragma once

#include <string>
#include <vector>

struct Shot {
    float angle = 0;
    float pull = 0;
};

class ShotPlan {
public:
    /// False with `error` set (naming the bad piece) when the text is not a shot list.
    static bool parse(const std::string& text, std::vector<Shot>& shots, std::string& error);
    static std::string format(const std::vector<Shot>& shots);
    /// The stored solution file of a stage map: the map's path with ".solution" for ".tmx".
    static std::string solutionPathFor(const std::string& tmxPath);
};
