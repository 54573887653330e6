/*
 * Fades an opaque picture into the render surface by weighting source and target bytes with
 * opacity and its complement. The blend first refuses cases it can't reproduce, then cuts the
 * destination to the drawable area, flushes SDL's queue and locks the surface if needed. RowBands
 * hands out the rows; in each, mixFour takes groups of four pixels and mix finishes the rest with
 * the same arithmetic.
 */
#include "render/SoftwareFade.h"

#include <SDL.h>

#include "render/RowBands.h"
#include "render/SoftwareFill.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// Exact t / 255 rounded down for t up to 65025: 509 gives 511 >> 8 = 1, 510 gives 512 >> 8 = 2.
inline uint32_t div255(uint32_t t) { return (t + 1 + (t >> 8)) >> 8; }

// SDL's blend with opacity a: the source taken a/255 (truncated), the target (255-a)/255.
inline uint8_t mix(uint32_t s, uint32_t d, uint32_t a, uint32_t keep) {
    // Each product is truncated separately: s 200, d 100, a 128 give 100 + 49 = 149, where
    // dividing the sum would give 150. As a + keep is 255, the result can't exceed a byte.
    return static_cast<uint8_t>(div255(s * a) + div255(d * keep));
}

#if defined(__SSE2__)
// The largest sum, 65025 + 1 + 254 = 65280, still fits an unsigned 16-bit lane.
inline __m128i div255x8(__m128i t, __m128i one) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
}

// Four pixels at a time in 16-bit lanes; returns how many were done.
int mixFour(uint8_t* d, const uint8_t* s, int count, uint32_t a, uint32_t keep) {
    const __m128i va = _mm_set1_epi16(static_cast<short>(a)), vk = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * done));
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * done));
        __m128i lo = _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), va), one),
                                   div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), vk), one));
        __m128i hi = _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), va), one),
                                   div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), vk), one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * done), _mm_packus_epi16(lo, hi));
    }
    return done;
}
#else
int mixFour(uint8_t*, const uint8_t*, int, uint32_t, uint32_t) { return 0; }
#endif

}  // namespace

bool SoftwareFade::blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                         uint8_t opacity) {
    if (!sdl || !SoftwareFill::isBlendTarget(surface) || !source.pixels)
        return false;
    if (SDL_GetRenderTarget(sdl) != nullptr) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(sdl, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    SDL_Rect area, box;
    SDL_Rect placed{to.x, to.y, to.w, to.h};
    // Fully clipped counts as done, so the caller doesn't draw it again.
    if (!SoftwareFill::drawArea(sdl, surface, &area) || !SDL_IntersectRect(&placed, &area, &box)) return true;
    // Queued SDL drawing must reach the surface first, or it would later cover this blend.
    SDL_RenderFlush(sdl);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    uint32_t a = opacity, keep = 255u - opacity;
    RowBands::run(box.y, box.h, box.w, [&](int top, int rows) {
        for (int y = top; y < top + rows; ++y) {
            auto* d = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + 4 * box.x;
            // Clipping shifts the source equally: to.x -10 and box.x 0 start 10 pixels into it.
            const auto* s = static_cast<const uint8_t*>(source.pixels) +
                            static_cast<size_t>(source.y + y - to.y) * source.pitch + 4 * (source.x + box.x - to.x);
            // A width of 10 leaves two pixels for this loop. Alpha is mixed too, so 255 over 255
            // stays 255.
            for (int i = mixFour(d, s, box.w, a, keep); i < box.w; ++i)
                for (int c = 0; c < 4; ++c) d[4 * i + c] = mix(s[4 * i + c], d[4 * i + c], a, keep);
        }
    });
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
