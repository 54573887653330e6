/*
 * Keeps pictures already scaled to the size they are shown at, looked up by picture, pixel
 * version, source rectangle and size. The first request only notes the key and returns null; a
 * request in a later frame makes the copy if the byte budget has room. endFrame() advances the
 * frame number those decisions rest on, so it has to be called once a frame, and it drops entries
 * that are no longer asked for.
 */
#include "render/ScaledCopies.h"

#include "core/Log.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
// Frames a copy is kept without being asked for (a popup closed, a screen left).
constexpr uint64_t kKeepFrames = 30;
size_t bytesOf(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
}  // namespace

bool ScaledCopies::sameKey(const Entry& e, uint64_t picture, uint32_t version, const SDL_Rect& from, int w, int h) {
    // New pixels bring a new version and so a new key; the copy of the old pixels is no longer
    // found and ages out.
    return e.picture == picture && e.version == version && e.from.x == from.x && e.from.y == from.y &&
           e.from.w == from.w && e.from.h == from.h && e.width == w && e.height == h;
}

SDL_Texture* ScaledCopies::get(SDL_Renderer* sdl, Texture2D* picture, const SDL_Rect& from, int width, int height) {
    if (!sdl || !picture || width < 1 || height < 1) return nullptr;
    uint64_t id = picture->getUniqueId();
    uint32_t version = picture->getPixelsVersion();
    for (Entry& e : m_entries) {
        if (!sameKey(e, id, version, from, width, height)) continue;
        // Asked again in a later frame: it holds its size, so the copy pays.
        if (!e.copy && e.lastAsked < m_frame && m_bytes + bytesOf(width, height) <= m_budget) {
            SDL_Texture* source = picture->getSDLTexture(sdl);
            e.copy = source ? make(sdl, source, from, width, height) : nullptr;
            if (e.copy) m_bytes += bytesOf(width, height);
        }
        // Stamped even when no copy was made, so a failed or over-budget one is tried again in a
        // later frame but not twice in the same one.
        e.lastAsked = m_frame;
        return e.copy;
    }
    m_entries.push_back({id, version, from, width, height, nullptr, m_frame});
    return nullptr;
}

// Drawn by SDL's scaling without blending into a picture of the size: what SDL's scaled blend
// would have blended, made once.
SDL_Texture* ScaledCopies::make(SDL_Renderer* sdl, SDL_Texture* source, const SDL_Rect& from, int width, int height) {
    SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(sdl, &clip);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(source, &blend);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    // The copy must hold the bare texels with their alpha: blending or a leftover tint would be
    // baked in and then applied again when the copy is drawn.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    bool made = SDL_SetRenderTarget(sdl, copy) == 0 && SDL_RenderCopy(sdl, source, &from, nullptr) == 0;
    if (!made) log("a scaled copy could not be made: %s", SDL_GetError());
    SDL_SetRenderTarget(sdl, previous);
    // Changing the render target can reset the clip, so the saved one is put back; null turns
    // clipping off.
    SDL_RenderSetClipRect(sdl, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

void ScaledCopies::endFrame() {
    // Walked backwards because drop() moves the last entry, already checked, into the gap. Last
    // asked in frame 10, a mere note goes at the end of frame 12 and a copy at the end of frame
    // 41.
    for (size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i].lastAsked + (m_entries[i].copy ? kKeepFrames : 1) < m_frame) drop(i);
    ++m_frame;
}

void ScaledCopies::drop(size_t index) {
    Entry& e = m_entries[index];
    if (e.copy) {
        SDL_DestroyTexture(e.copy);
        m_bytes -= bytesOf(e.width, e.height);
    }
    m_entries[index] = m_entries.back();
    m_entries.pop_back();
}

// The SDL renderer must still exist here, as destroying it destroys its textures too.
void ScaledCopies::clear() {
    while (!m_entries.empty()) drop(m_entries.size() - 1);
}

}  // namespace engine
