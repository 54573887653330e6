// TextureCache: pictures loaded once by path and shared by every sprite that shows them.
#pragma once

#include <map>
#include <string>

#include "render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    /// The texture of a picture file (found through the search paths), loaded on first use and
    /// kept until removed. Null (and one log line) when the file is missing or not a picture.
    Texture2D* addImage(const std::string& path);
    /// Registers a texture made from a decoded picture under `key` (an existing key is kept).
    Texture2D* addImage(Image* image, const std::string& key);
    /// The cached texture for a path or key, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    /// Forgets a cached picture, so the next addImage reads the file again. Sprites keep theirs.
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    /// Forgets the pictures nothing but the cache holds (no sprite, frame or widget shows
    /// them): run when a scene has replaced another. Returns how many went.
    size_t removeUnusedTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
