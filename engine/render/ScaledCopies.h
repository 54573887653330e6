// ScaledCopies: pictures shown upright at another size, kept at that size on the software
// renderer. SDL blends a scaled copy a pixel at a time through scratch pictures (a popup's frame
// at 0.85: ~1.7 ms); a copy of the right size blends through its fast unscaled blitter. A copy is
// made once a picture has been asked at the same size two frames running (not while it zooms),
// made by SDL's own scaling (the same pixels), and dropped when unused or over the budget.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

class ScaledCopies {
public:
    explicit ScaledCopies(size_t budgetBytes) : m_budget(budgetBytes) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    /// `from` of the picture scaled to `width` × `height`, made on `sdl`; null when there is
    /// none (yet): draw it scaled through SDL then.
    SDL_Texture* get(SDL_Renderer* sdl, Texture2D* picture, const SDL_Rect& from, int width, int height);
    /// Ends a frame: copies not asked for in the last frames go.
    void endFrame();
    void clear();
    size_t getBytes() const { return m_bytes; }
    size_t getCount() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t picture;
        uint32_t version;
        SDL_Rect from;
        int width, height;
        SDL_Texture* copy;
        uint64_t lastAsked;
    };
    static bool sameKey(const Entry& e, uint64_t picture, uint32_t version, const SDL_Rect& from, int w, int h);
    SDL_Texture* make(SDL_Renderer* sdl, SDL_Texture* source, const SDL_Rect& from, int width, int height);
    void drop(size_t index);

    std::vector<Entry> m_entries;
    size_t m_budget;
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
};

}  // namespace engine
