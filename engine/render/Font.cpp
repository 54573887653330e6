/*
 * Opens TrueType faces through SDL_ttf, shares them by path and size, and serves text widths and
 * rendered lines from two caches. The table in openFonts holds one reference to each font, which
 * lets purgeUnused tell by the count which are used elsewhere. Within a font, m_lines finds a line
 * by its text while m_useOrder ranks the same texts by last use, so an entry must enter and leave
 * both together.
 */
#include "render/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <set>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& openFonts() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
    return fonts;
}

// Counters change their text every few frames: their glyphs are loaded when the font opens, so
// laying out a new number in a frame measures from the face's cache instead of loading outlines.
constexpr const char* kWarmGlyphs = "0123456789,.:/%+-";

void warmCounterGlyphs(TTF_Font* font) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, kWarmGlyphs, &w, &h);
}

std::string resolveFontPath(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    return FileUtils::getInstance().fullPathForFilename(file);
}
}  // namespace

std::shared_ptr<Font> Font::get(const std::string& fontFile, int size) {
    std::string path = resolveFontPath(fontFile);
    // The resolved path is the key, so two names for one file share a font; a name that resolves
    // to nothing is its own key.
    auto key = std::make_pair(path.empty() ? fontFile : path, size);
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // This failure is not remembered in the table, so the next call tries to start SDL_ttf again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("fonts unavailable: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* ttf = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!ttf) log("font %s could not be opened at size %d", fontFile.c_str(), size);
    // A failed file is remembered as null so the log line is written once.
    std::shared_ptr<Font> font(ttf ? new Font(ttf, size) : nullptr);
    if (ttf) warmCounterGlyphs(ttf);
    fonts[key] = font;
    return font;
}

void Font::purgeUnused() {
    auto& fonts = openFonts();
    for (auto it = fonts.begin(); it != fonts.end();) {
        // A count of 1 is the table's own reference. Null entries go too, which gives a file that
        // failed another try.
        if (!it->second || it->second.use_count() == 1) it = fonts.erase(it);
        else ++it;
    }
}

Font::~Font() {
    for (auto& entry : m_lines) entry.second.texture->release();
    // The table is static, so its fonts may be destroyed after SDL_ttf was shut down; closing a
    // face then is not allowed.
    if (m_font && TTF_WasInit()) TTF_CloseFont(m_font);
}

float Font::getLineHeight() const { return static_cast<float>(TTF_FontLineSkip(m_font)); }

float Font::measure(const std::string& text) const {
    if (text.empty()) return 0;
    auto it = m_widths.find(text);
    if (it != m_widths.end()) return it->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(m_font, text.c_str(), &w, &h);
    // Emptied as a whole once it holds more than 4 * 256 = 1024 widths; no order of use is kept
    // for them.
    if (m_widths.size() > 4 * kLineCacheCapacity) m_widths.clear();
    return m_widths[text] = static_cast<float>(w);
}

Texture2D* Font::renderLine(const std::string& text) {
    if (text.empty()) return nullptr;
    auto it = m_lines.find(text);
    if (it != m_lines.end()) {
        // splice moves the list node without invalidating iterators, so the one stored in m_lines
        // still points at this text.
        m_useOrder.splice(m_useOrder.begin(), m_useOrder, it->second.useOrder);
        return it->second.texture;
    }
    SurfacePtr surface(TTF_RenderUTF8_Blended(m_font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    Texture2D* texture = new Texture2D();
    if (!surface || !texture->initWithSurface(std::move(surface))) {
        log("text could not be rendered: %s", TTF_GetError());
        texture->release();
        return nullptr;
    }
    if (m_lines.size() >= kLineCacheCapacity) evictOldest();
    m_useOrder.push_front(text);
    m_lines[text] = {texture, m_useOrder.begin()};
    return texture;
}

void Font::evictOldest() {
    if (m_useOrder.empty()) return;
    auto it = m_lines.find(m_useOrder.back());
    it->second.texture->release();
    m_lines.erase(it);
    m_useOrder.pop_back();
}

}  // namespace engine
