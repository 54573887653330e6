/*
 * Builds the image paths of an obstacle kind from its stored names and the area colour, for the
 * line it says next and for the figure drawn on a sprite.
 */
#include "data/ObstacleInfo.h"

#include "data/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

std::string ObstacleInfo::getSerifPath(int colorId) const {
    // An index past the list (or a kind without lines) has no picture; never read out of range.
    if (index < 0 || static_cast<size_t>(index) >= serifs.size()) return "";
    std::string path = "res/images/" + serifs[static_cast<size_t>(index)];
    // With the line "talk" and colorId 3 the path is res/images/talk03.png; a kind without
    // imageName gives res/images/talk.png.
    if (!imageName.empty()) path += MLUtil::StringUtil::zeroPadNumber(colorId, 2);
    return path + ".png";
}

bool ObstacleInfo::showFigure(engine::Sprite* sprite, int colorId) const {
    if (!sprite || imageName.empty()) return false;
    std::string picture = imageName + MLUtil::StringUtil::zeroPadNumber(colorId, 2) + ".png";
    if (plistName.empty()) {
        sprite->setTexture("res/images/" + picture);
        return true;
    }
    auto& frames = engine::SpriteFrameCache::getInstance();
    const std::string sheet = "res/images/" + plistName + ".plist";
    // The lookup by name below needs the sheet in the cache; the check avoids loading it again.
    if (!frames.isSpriteFramesWithFileLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
    engine::SpriteFrame* frame = frames.getSpriteFrameByName(picture);
    if (!frame) return false;
    sprite->setTexture(frame->getTexture());
    sprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    return true;
}
