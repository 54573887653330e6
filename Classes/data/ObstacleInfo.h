// What one obstacle kind looks like and says: built by the game state from the jammer tables and
// copied into every obstacle of that kind.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class ObstacleInfo {
public:
    std::string csbName;
    std::string imageName;
    std::string plistName;
    std::vector<std::string> serifs;
    int width = 0;
    int height = 0;
    /// The line said next.
    int index = 0;

    /// "res/images/" + the current line + the two-digit area colour when the kind has colour
    /// variants + ".png"; empty when the kind has no lines.
    std::string getSerifPath(int colorId) const;
    /// Shows the figure in the area colour on `sprite`: imageName + two digits + ".png", a frame
    /// of the sheet res/images/<plistName>.plist when the kind has one, else a file of res/images.
    /// False (the sprite unchanged) when there is no such picture.
    bool showFigure(engine::Sprite* sprite, int colorId) const;
};
