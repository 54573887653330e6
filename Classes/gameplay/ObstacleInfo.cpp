#include "gameplay/ObstacleInfo.h"

#include "data/StringUtil.h"

// A line "talk" in colour 3 gives "res/images/talk03.png" when imageName is set, and
// "res/images/talk.png" when it is empty.
std::string ObstacleInfo::getSerifPath(int colorId) const {
    // An index past the list (or a kind without lines) has no picture; never read out of range.
    if (index < 0 || static_cast<size_t>(index) >= serifs.size()) return "";
    std::string path = "res/images/" + serifs[static_cast<size_t>(index)];
    if (!imageName.empty()) path += MLUtil::StringUtil::zeroPadNumber(colorId, 2);
    return path + ".png";
}
