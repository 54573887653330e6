#include "render/SoftwareFill.h"

#include <SDL.h>

#include "render/RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// t / 255 rounded down, exact for every t up to 255 × 255, without a division.
inline uint32_t div255(uint32_t t) { return (t + 1 + (t >> 8)) >> 8; }

// The pixels SDL's software renderer would touch: its rectangle conversion (truncated, at least
// one pixel), moved into the viewport, cut to the clip rectangle and the surface.
bool targetRect(SDL_Renderer* sdl, const SDL_Surface* surface, const SDL_FRect& rect, SDL_Rect* out) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl, &viewport);
    SDL_Rect r{static_cast<int>(rect.x) + viewport.x, static_cast<int>(rect.y) + viewport.y,
               std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect area = viewport;
    if (SDL_RenderIsClipEnabled(sdl) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(sdl, &clip);
        clip.x += viewport.x;
        clip.y += viewport.y;
        if (!SDL_IntersectRect(&area, &clip, &area)) return false;
    }
    SDL_Rect whole{0, 0, surface->w, surface->h};
    return SDL_IntersectRect(&r, &area, out) == SDL_TRUE && SDL_IntersectRect(out, &whole, out) == SDL_TRUE;
}

// One pixel's four bytes (B, G, R, A in memory for ARGB8888).
inline void blendPixel(uint8_t* p, const uint8_t source[4], uint32_t inverse) {
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(source[c] + div255(inverse * p[c]));
}

#if defined(__SSE2__)
// Four pixels at a time, in 16-bit lanes: the same products and the same division.
inline __m128i blendHalf(__m128i bytes16, __m128i inverse, __m128i one) {
    __m128i t = _mm_mullo_epi16(bytes16, inverse);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
}

int blendFour(uint8_t* p, int count, const uint8_t source[4], uint32_t inverse) {
    uint32_t packed;
    std::memcpy(&packed, source, 4);
    const __m128i src = _mm_set1_epi32(static_cast<int>(packed));
    const __m128i inv = _mm_set1_epi16(static_cast<short>(inverse)), one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * done));
        __m128i lo = blendHalf(_mm_unpacklo_epi8(d, zero), inv, one);
        __m128i hi = blendHalf(_mm_unpackhi_epi8(d, zero), inv, one);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * done), _mm_add_epi8(_mm_packus_epi16(lo, hi), src));
    }
    return done;
}
#else
int blendFour(uint8_t*, int, const uint8_t*, uint32_t) { return 0; }
#endif

// `source` is the colour premultiplied, in memory order.
void blendRows(SDL_Surface* surface, const SDL_Rect& r, const uint8_t source[4], uint32_t inverse) {
    RowBands::run(r.y, r.h, r.w, [&](int top, int rows) {
        for (int y = top; y < top + rows; ++y) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + 4 * r.x;
            for (int x = blendFour(p, r.w, source, inverse); x < r.w; ++x) blendPixel(p + 4 * x, source, inverse);
        }
    });
}
}  // namespace

bool SoftwareFill::isBlendTarget(const SDL_Surface* surface) {
    if (!surface || !surface->pixels) return false;
    return surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888;
}

bool SoftwareFill::blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_FRect& rect, const SDL_Color& color) {
    if (!sdl || !isBlendTarget(surface)) return false;
    if (SDL_GetRenderTarget(sdl) != nullptr) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(sdl, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h) ||
        std::fabs(rect.x) > 1e6f || std::fabs(rect.y) > 1e6f || rect.w < 0 || rect.h < 0 || rect.w > 1e6f ||
        rect.h > 1e6f)
        return false;
    SDL_Rect r;
    // Nothing of it on the target: done, as SDL would be.
    if (!targetRect(sdl, surface, rect, &r)) return true;
    // What SDL has queued lies below this fill.
    SDL_RenderFlush(sdl);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // SDL premultiplies the colour once (a truncated product), then keeps (255 - a) of the pixel.
    const uint8_t source[4] = {static_cast<uint8_t>(color.b * color.a / 255),
                               static_cast<uint8_t>(color.g * color.a / 255),
                               static_cast<uint8_t>(color.r * color.a / 255), color.a};
    blendRows(surface, r, source, 255u - color.a);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool SoftwareFill::drawArea(SDL_Renderer* sdl, const SDL_Surface* surface, SDL_Rect* area) {
    SDL_RenderGetViewport(sdl, area);
    if (SDL_RenderIsClipEnabled(sdl) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(sdl, &clip);
        clip.x += area->x;
        clip.y += area->y;
        if (!SDL_IntersectRect(area, &clip, area)) return false;
    }
    SDL_Rect whole{0, 0, surface->w, surface->h};
    return SDL_IntersectRect(area, &whole, area) == SDL_TRUE;
}

}  // namespace engine
