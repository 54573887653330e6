// Font: one TrueType face at one size, shared by every label that uses it, with a cache of
// rendered lines (white, tinted when drawn) so repeated texts cost one lookup. A font opened
// has its number glyphs loaded already, so a counter's new text lays out without loading any.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace engine {

class Texture2D;

class Font {
public:
    /// The shared font for a file (found through the search paths, or an absolute path) and a
    /// size in points; null (and one log line per file and size) when it cannot be opened.
    static std::shared_ptr<Font> get(const std::string& fontFile, int size);
    /// Drops every font no label holds, with its cached lines (after a scene change, tests).
    static void purgeUnused();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int getSize() const { return m_size; }
    /// Distance from one baseline to the next.
    float getLineHeight() const;
    /// Width of a single line of UTF-8 text.
    float measure(const std::string& text) const;
    /// The line drawn white; owned by the cache (valid until the next call that may evict it).
    Texture2D* renderLine(const std::string& text);
    size_t getCachedLineCount() const { return m_lines.size(); }
    /// Lines kept before the least recently drawn is dropped.
    static constexpr size_t kLineCacheCapacity = 256;

private:
    Font(_TTF_Font* font, int size) : m_font(font), m_size(size) {}
    struct CachedLine {
        Texture2D* texture;
        std::list<std::string>::iterator useOrder;
    };
    void evictOldest();

    _TTF_Font* m_font;
    int m_size;
    std::unordered_map<std::string, CachedLine> m_lines;
    /// Most recently drawn first.
    std::list<std::string> m_useOrder;
    mutable std::unordered_map<std::string, float> m_widths;
};

}  // namespace engine
