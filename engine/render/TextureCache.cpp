/*
 * Keeps textures in a map from key to pointer, with one reference held per entry. The reference a
 * texture is created with passes to the map when it is stored, and the removal methods release it
 * as they drop the entry. Callers get a borrowed pointer, so one that wants the texture to outlive
 * its entry must hold its own reference.
 */
#include "render/TextureCache.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // An unresolved path stays as it is, so a key that names no file can still go through here.
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    Image* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(key)) {
        texture = new Texture2D();
        // The surface moves from the image to the texture, which is why the image can be released
        // below whether or not this succeeds.
        if (texture->initWithSurface(image->takeSurface())) {
            // A file picture: its pixels may go after the upload (the file has them).
            if (key.front() == '/') texture->setSourceFile(key);
            m_textures[key] = texture;
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        log("texture %s: the picture is empty", key.c_str());
        texture->release();
        return nullptr;
    }
    // Stored under the key as given, not its resolved path; the lookup tries the exact text first
    // for this reason.
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    // File pictures are stored under their full path, so a short path misses above and is found
    // only after resolving.
    if (it == m_textures.end()) it = m_textures.find(keyFor(key));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(keyFor(key));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second != texture) continue;
        texture->release();
        m_textures.erase(it);
        return;
    }
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        it->second->release();
        // Erasing invalidates the iterator, so the loop goes on from the one returned.
        it = m_textures.erase(it);
        ++removed;
    }
    return removed;
}

void TextureCache::removeAllTextures() {
    for (auto& entry : m_textures) entry.second->release();
    m_textures.clear();
}

}  // namespace engine
