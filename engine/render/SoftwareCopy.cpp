/*
 * Blends 32-bit pictures straight into a software renderer's surface, with the same truncations as
 * SDL's own blenders so that either path gives the same pixels. blend() checks that it may draw,
 * clips, flushes SDL's queue, then works through bands of rows, four pixels at a time with SSE2
 * and the rest singly. blendScaled() first stretches the source into a scratch array and passes
 * that to blend(). False means nothing was drawn and the caller must go through SDL; true also
 * covers cases where there is nothing to draw.
 */
#include "render/SoftwareCopy.h"

#include <SDL.h>

#include "render/RowBands.h"
#include "render/SoftwareFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// t / 255 rounded down, exact for every t up to 255 × 255.
inline uint32_t div255(uint32_t t) { return (t + 1 + (t >> 8)) >> 8; }

// SDL's MMX blend of one straight-alpha pixel: each channel (s·a >> 8) + (d·(255 − a) >> 8),
// the alpha lane with s·255; a clear source keeps the target, an opaque one replaces it.
inline uint32_t plainPixel(uint32_t s, uint32_t d) {
    // The two early returns matter: the shifts alone would turn an opaque 255 into 254 and lower a
    // target under a clear pixel by one. With alpha 128, 200 over 100 gives 100 + 49 = 149, and an
    // opaque target's alpha becomes 127 + 126 = 253.
    uint32_t a = s >> 24, keep = 255 - a;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = ((255 * a) >> 8) + ((((d >> 24) & 255) * keep) >> 8);
    for (int shift = 16; shift >= 0; shift -= 8)
        out = out << 8 | (((((s >> shift) & 255) * a) >> 8) + ((((d >> shift) & 255) * keep) >> 8));
    return out;
}

// SDL's modulating blend: the source times the colour, its alpha times the opacity, the colour
// then times that alpha; the target keeps (255 − alpha)/255. Each product truncated.
inline uint32_t tintedPixel(uint32_t s, uint32_t d, const Color4B& c) {
    // An opaque source at opacity 128 gives a = 128 and keep = 127. Red 200 tinted by 128 becomes
    // 100, then 50 after the alpha; a target of 100 keeps 49, so 99 results. Colour is at most a
    // and the kept part at most keep, so no sum passes 255 into the next channel.
    uint32_t a = div255((s >> 24) * c.a), keep = 255 - a;
    uint32_t r = div255(div255(((s >> 16) & 255) * c.r) * a), g = div255(div255(((s >> 8) & 255) * c.g) * a);
    uint32_t b = div255(div255((s & 255) * c.b) * a);
    return (a + div255((d >> 24) * keep)) << 24 | (r + div255(((d >> 16) & 255) * keep)) << 16 |
           (g + div255(((d >> 8) & 255) * keep)) << 8 | (b + div255((d & 255) * keep));
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i t) {
    // The largest product, 65025, plus 1 plus 254 is 65280, so the sum still fits an unsigned
    // 16-bit lane.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in its three colour lanes (16-bit), `alphaLane` in its alpha lane.
inline __m128i spreadAlpha(__m128i wide, int alphaLane) {
    // Shuffle 0xff repeats the fourth lane, the alpha, across each pixel's four lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xff), 0xff);
    const __m128i alphaOnly = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaOnly, a),
                        _mm_and_si128(alphaOnly, _mm_set1_epi16(static_cast<short>(alphaLane))));
}

// plainPixel for two pixels in 16-bit lanes.
inline __m128i plainTwo(__m128i s, __m128i d) {
    // With 255 in the alpha lane, the one multiplication below yields s·a for the colours and
    // s·255 for the alpha, as plainPixel does.
    __m128i a = spreadAlpha(s, 255);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

inline __m128i plainFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    __m128i sa = _mm_and_si128(s, alpha);
    __m128i clear = _mm_cmpeq_epi32(sa, zero), opaque = _mm_cmpeq_epi32(sa, alpha);
    __m128i mixed = _mm_packus_epi16(plainTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     plainTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    // The masks stand in for plainPixel's early returns: opaque pixels take the source, clear ones
    // the target. A pixel cannot be both.
    mixed = _mm_or_si128(_mm_andnot_si128(opaque, mixed), _mm_and_si128(opaque, s));
    return _mm_or_si128(_mm_andnot_si128(clear, mixed), _mm_and_si128(clear, d));
}

// tintedPixel for two pixels in 16-bit lanes; `tint` is (b, g, r, opacity) twice.
inline __m128i tintedTwo(__m128i s, __m128i d, __m128i tint) {
    // The alpha lane of s1 is already the final alpha, source times opacity. The next step
    // multiplies the colours by it and leaves that lane unchanged, as 255 / 255.
    __m128i s1 = div255x8(_mm_mullo_epi16(s, tint));
    __m128i s2 = div255x8(_mm_mullo_epi16(s1, spreadAlpha(s1, 255)));
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s1, 0xff), 0xff));
    return _mm_add_epi16(s2, div255x8(_mm_mullo_epi16(d, keep)));
}

inline __m128i tintedFour(__m128i s, __m128i d, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(tintedTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint),
                            tintedTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint));
}

// Returns how many pixels were done, a multiple of four: for a count of 10 it does 8 and the
// caller blends the last 2. Loads and stores are unaligned because a row may start at any pixel.
int blendRowFour(uint32_t* d, const uint32_t* s, int count, bool plain, const Color4B& c) {
    const __m128i tint = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + done), plain ? plainFour(sv, dv) : tintedFour(sv, dv, tint));
    }
    return done;
}
#else
// Without SSE2 no pixels are done here, so the caller's loop blends the whole row.
int blendRowFour(uint32_t*, const uint32_t*, int, bool, const Color4B&) { return 0; }
#endif


bool canDraw(SDL_Renderer* sdl, const SDL_Surface* surface, bool plain) {
    // With a render target set, SDL draws into a texture and not the surface, so writing to the
    // surface would put the pixels in the wrong place.
    if (!sdl || !SoftwareFill::isBlendTarget(surface) || SDL_GetRenderTarget(sdl) != nullptr) return false;
    // Without MMX SDL's untinted blend shifts differently (its C blitter): left to SDL.
    if (plain && SDL_HasMMX() != SDL_TRUE) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(sdl, &scaleX, &scaleY);
    return scaleX == 1 && scaleY == 1;
}
}  // namespace

bool SoftwareCopy::blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                         const Color4B& color) {
    bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (!source.pixels || !canDraw(sdl, surface, plain)) return false;
    if (color.a == 0) return true;
    SDL_Rect area, box;
    if (!SoftwareFill::drawArea(sdl, surface, &area) || !SDL_IntersectRect(&to, &area, &box)) return true;
    // SDL queues its draws; those issued earlier must reach the surface first, or they would land
    // on top of this blend.
    SDL_RenderFlush(sdl);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    RowBands::run(box.y, box.h, box.w, [&](int top, int rows) {
        for (int y = top; y < top + rows; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                  static_cast<size_t>(y) * surface->pitch) +
                      box.x;
            // Skips the rows and columns clipped off the top and left. With to.y = -10 and
            // source.y = 4, surface row 0 reads source row 14. Pitch counts bytes, so the row is
            // found before the cast to pixels.
            const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source.pixels) +
                                                              static_cast<size_t>(source.y + y - to.y) * source.pitch) +
                            (source.x + box.x - to.x);
            for (int i = blendRowFour(d, s, box.w, plain, color); i < box.w; ++i)
                d[i] = plain ? plainPixel(s[i], d[i]) : tintedPixel(s[i], d[i], color);
        }
    });
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool SoftwareCopy::blendScaled(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                               int width, int height, const Color4B& color, std::vector<uint32_t>& scratch) {
    bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (!source.pixels || width < 1 || height < 1 || to.w < 1 || to.h < 1 || !canDraw(sdl, surface, plain))
        return false;
    SDL_Rect area, whole{0, 0, surface->w, surface->h}, inside;
    if (!SoftwareFill::drawArea(sdl, surface, &area) || !SDL_IntersectRect(&to, &area, &inside)) return true;
    // Inside the surface SDL cuts the source to the clip and scales that part: other samples.
    bool withinSurface = to.x >= 0 && to.y >= 0 && to.x + to.w <= whole.w && to.y + to.h <= whole.h;
    // A rectangle within the surface but cut by the clip goes to SDL. One hanging over the edge is
    // stretched whole here and clipped by blend(): at to.x = -50, drawing starts from stretched
    // column 50.
    if (withinSurface && !SDL_RectEquals(&inside, &to)) return false;
    if (color.a == 0) return true;
    scratch.resize(static_cast<size_t>(to.w) * static_cast<size_t>(to.h));
    // Wraps the caller's pixels without copying them, only to be read. The size runs from the
    // picture's origin so that the part starting at source.x, source.y lies inside.
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(source.pixels), source.x + width, source.y + height, 32,
                                           source.pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* stretched =
        SDL_CreateRGBSurfaceWithFormatFrom(scratch.data(), to.w, to.h, 32, to.w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect part{source.x, source.y, width, height};
    bool done = from && stretched && SDL_SoftStretchLinear(from, &part, stretched, nullptr) == 0;
    // Frees only the wrappers; the pixels belong to the source and to scratch, which blend() still
    // reads. A null surface is accepted.
    SDL_FreeSurface(from);
    SDL_FreeSurface(stretched);
    return done && blend(sdl, surface, to, {scratch.data(), to.w * 4, 0, 0}, color);
}

}  // namespace engine
