/*
 * Reads sprite-sheet property lists and keeps their frames in a map from name to retained frame.
 * addSpriteFramesWithFile resolves the path, skips a sheet already in m_loadedFiles and hands the
 * text to loadSheet, which finds the picture, parses the entries with readFrame and registers them
 * through addSpriteFrame. Each map entry owns one reference, so a frame stored under several names
 * is retained once per name. A path enters m_loadedFiles only after loadSheet succeeds, so a
 * failed sheet can be tried again.
 */
#include "render/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "plist/PlistReader.h"
#include "plist/Value.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {
namespace {
/// A missing key reads as `fallback`; numeric strings count as numbers.
double numberOr(const Value& v, double fallback) { return v.isNull() ? fallback : v.asDouble(); }


// The numbers of a "{{x,y},{w,h}}" / "{x,y}" text, spaces allowed; empty when one is malformed.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas are mere separators and nesting is not checked: "{{1,2},{3,4}}" yields
        // 1, 2, 3, 4, and the caller judges by the count.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float f = std::strtof(p, &end);
        // strtof consumed nothing, so this is no number; the empty result then fails the caller's
        // size check.
        if (end == p) return {};
        out.push_back(f);
        p = end;
    }
    return out;
}

struct FrameFields {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
    Vec2 anchor{0.5f, 0.5f};
};

bool readFrame(const Value& f, int format, FrameFields& out) {
    bool v3 = format == 3;
    std::vector<float> r = numbersIn(f[v3 ? "textureRect" : "frame"].asString());
    std::vector<float> o = numbersIn(f[v3 ? "spriteOffset" : "offset"].asString());
    std::vector<float> s = numbersIn(f[v3 ? "spriteSourceSize" : "sourceSize"].asString());
    // These three are required, and the counts must be checked before the indexing below.
    if (r.size() != 4 || o.size() != 2 || s.size() != 2) return false;
    out.rect = Rect(r[0], r[1], r[2], r[3]);
    out.offset = {o[0], o[1]};
    out.sourceSize = {s[0], s[1]};
    out.rotated = f[v3 ? "textureRotated" : "rotated"].asBool();
    std::vector<float> a = numbersIn(f["anchor"].asString());
    // The anchor is optional: anything but two numbers keeps the default of 0.5, 0.5.
    if (a.size() == 2) out.anchor = {a[0], a[1]};
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "sheets/hero.plist" gives
    // "sheets/", a bare name gives an empty folder.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The sheet's picture: its textureFileName beside the plist, else the plist's own name as .png.
Texture2D* sheetTexture(const std::string& fullPath, const Value& meta) {
    std::string name = meta["textureFileName"].asString();
    if (name.empty()) name = meta["realTextureFileName"].asString();
    std::string path = name.empty() ? fullPath.substr(0, fullPath.find_last_of('.')) + ".png" : folderOf(fullPath) + name;
    return TextureCache::getInstance().addImage(path);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    if (full.empty()) {
        log("sprite sheet %s not found", plist.c_str());
        return false;
    }
    // Tested before `texture` is used, so a sheet loaded earlier keeps its first picture even when
    // another is passed now.
    if (m_loadedFiles.count(full)) return true;
    if (!loadSheet(full, FileUtils::getInstance().getStringFromFile(full), texture)) return false;
    m_loadedFiles.insert(full);
    return true;
}

bool SpriteFrameCache::loadSheet(const std::string& fullPath, const std::string& plistText, Texture2D* texture) {
    Value doc = PlistReader::readString(plistText, fullPath);
    const Value& frames = doc["frames"];
    if (!frames.isMap()) {
        log("sprite sheet %s has no frames", fullPath.c_str());
        return false;
    }
    const Value& meta = doc["metadata"];
    if (!texture) texture = sheetTexture(fullPath, meta);
    if (!texture) {
        log("sprite sheet %s: its picture could not be loaded", fullPath.c_str());
        return false;
    }
    // Without a format entry the sheet counts as format 2; readFrame switches to the other key
    // names only for 3.
    int format = static_cast<int>(numberOr(meta["format"], 2));
    for (const auto& [name, fields] : frames.asMap()) {
        FrameFields f;
        if (!readFrame(fields, format, f)) {
            log("sprite sheet %s: frame %s is malformed; skipped", fullPath.c_str(), name.c_str());
            // One bad entry does not fail the sheet: the rest are still registered and the result
            // is true.
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        frame->setAnchorPoint(f.anchor);
        addSpriteFrame(frame, name);
        // Aliases share the one frame object, so a change to its anchor shows under all its names.
        for (const auto& alias : fields["aliases"].asVector()) addSpriteFrame(frame, alias.asString());
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    return !full.empty() && m_loadedFiles.count(full) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry goes: when the same frame is added again under its name, the
    // removal could otherwise release its last reference.
    frame->retain();
    removeSpriteFrameByName(name);
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    // The cache keeps its reference; a caller that needs the frame beyond its removal must retain
    // it.
    if (it != m_frames.end()) return it->second;
    log("sprite frame %s not found", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : m_frames) entry.second->release();
    m_frames.clear();
    // The files must be forgotten too, or loading a sheet again would return true without bringing
    // its frames back.
    m_loadedFiles.clear();
}

}  // namespace engine
