// SpriteFrameCache: named frames from sprite-sheet property lists (TexturePacker/Zwoptex
// "cocos2d" formats 1–3) and frames added by code.
#pragma once

#include <map>
#include <set>
#include <string>

#include "render/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Loads every frame of a sheet; the picture is the sheet's textureFileName (beside the plist)
    /// or, failing that, the plist's name with ".png". Loading the same file again does nothing.
    /// False (and one log line) when the sheet or its picture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// The same, with the picture given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Registers a frame (retained) under `name`, replacing an older one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or null (with one log line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool loadSheet(const std::string& fullPath, const std::string& plistText, Texture2D* texture);

    std::map<std::string, SpriteFrame*> m_frames;
    std::set<std::string> m_loadedFiles;
};

}  // namespace engine
