#include "render/SoftwareTurnedBlit.h"

#include <SDL.h>

#include "render/RowBands.h"
#include "render/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
inline uint32_t div255(uint32_t t) { return (t + 1 + (t >> 8)) >> 8; }

// Where a target pixel's centre falls in the quad: s along the bottom edge, t up the left one
// (both 0–1 inside), linear in x and y.
struct Mapping {
    double originX, originY;
    double sx, sy, tx, ty;  // ds/dx, ds/dy, dt/dx, dt/dy
};

bool invert(const Vec2 corners[4], Mapping* m) {
    double ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y;
    double bx = corners[3].x - corners[0].x, by = corners[3].y - corners[0].y;
    double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-6) return false;
    *m = {corners[0].x, corners[0].y, by / det, -bx / det, -ay / det, ax / det};
    return true;
}

// The x range [from, to) of row `y` whose pixel centres lie inside the quad.
void rowSpan(const Mapping& m, int y, int left, int right, int* from, int* to) {
    double dy = y + 0.5 - m.originY;
    double lo = left, hi = right;
    auto keep = [&](double start, double slope) {  // start + slope * (x + 0.5 - originX) in [0, 1)
        double base = start - slope * (m.originX - 0.5);
        if (std::fabs(slope) < 1e-12) {
            if (base < 0 || base >= 1) hi = lo;
            return;
        }
        double a = -base / slope, b = (1 - base) / slope;
        lo = std::max(lo, std::ceil(std::min(a, b)));
        hi = std::min(hi, std::ceil(std::max(a, b)));
    };
    keep(m.sy * dy, m.sx);
    keep(m.ty * dy, m.tx);
    *from = static_cast<int>(lo);
    *to = std::max(*from, static_cast<int>(hi));
}

struct Tint {
    uint32_t r, g, b, a;
    bool white;
};

inline void blendPixel(uint32_t* d, uint32_t s, const Tint& tint, bool opaque) {
    uint32_t sa = div255((s >> 24) * tint.a);
    uint32_t sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if (!tint.white) sr = div255(sr * tint.r), sg = div255(sg * tint.g), sb = div255(sb * tint.b);
    if (opaque) {
        *d = 0xff000000u | sr << 16 | sg << 8 | sb;
        return;
    }
    if (sa == 0) return;
    uint32_t p = *d, keep = 255 - sa;
    uint32_t r = div255(sr * sa + ((p >> 16) & 255) * keep), g = div255(sg * sa + ((p >> 8) & 255) * keep);
    uint32_t b = div255(sb * sa + (p & 255) * keep), a = sa + div255((p >> 24) * keep);
    *d = a << 24 | r << 16 | g << 8 | b;
}


// A row's run of source pixels in 16.16 fixed point: pixel x of the row takes the source pixel
// at (u + (x − from)·du, v + (x − from)·dv), whichever part of the row is drawn first.
struct Walk {
    const SoftwareTurnedBlit::Source* src;
    int64_t u, v, du, dv;
    int from;
    int64_t uAt(int x) const { return u + (x - from) * du; }
    int64_t vAt(int x) const { return v + (x - from) * dv; }
};

// The pixels of one row part; `Clamp` keeps them to the source part (a centre on its very edge),
// needless where both ends of the part fall inside it.
template <bool Clamp>
class Sampler {
public:
    Sampler(const Walk& w, int x) : m_walk(w), m_u(w.uAt(x)), m_v(w.vAt(x)) {}
    uint32_t next() {
        const auto& s = *m_walk.src;
        int ui = static_cast<int>(m_u >> 16), vi = static_cast<int>(m_v >> 16);
        if constexpr (Clamp) {
            ui = std::clamp(ui, s.x, s.x + s.width - 1);
            vi = std::clamp(vi, s.y, s.y + s.height - 1);
        }
        m_u += m_walk.du;
        m_v += m_walk.dv;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                                 static_cast<size_t>(vi) * s.pitch)[ui];
    }

private:
    const Walk& m_walk;
    int64_t m_u, m_v;
};

// Whether the samples of x in [from, to) all lie in the source part: they move in a line.
bool insideSource(const Walk& w, int from, int to) {
    const auto& s = *w.src;
    auto inside = [&](int x) {
        int64_t u = w.uAt(x) >> 16, v = w.vAt(x) >> 16;
        return u >= s.x && u < s.x + s.width && v >= s.y && v < s.y + s.height;
    };
    return inside(from) && inside(to - 1);
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
}

// blendPixel for four pixels at once, tinted already: each channel (s·a + d·(255 − a)) / 255, the
// alpha lane with s = 255, which is a + d·(255 − a)/255: the same numbers.
inline __m128i blendFour(__m128i s, __m128i a, __m128i d) {
    __m128i zero = _mm_setzero_si128();
    __m128i spread = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), spread);
    __m128i full = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(full, zero), _mm_unpacklo_epi32(spread, spread)),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(keep, keep)));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(full, zero), _mm_unpackhi_epi32(spread, spread)),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(keep, keep)));
    return _mm_packus_epi16(div255x8(lo), div255x8(hi));
}

// Four pixels times the tint, alpha included: div255(channel × tint) in each lane, as blendPixel.
inline __m128i tintFour(__m128i s, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint));
    __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint));
    return _mm_packus_epi16(lo, hi);
}

// Four at a time from `from`; four clear source pixels leave the target untouched, unread.
template <class Sampler>
int blendSpanFour(uint32_t* row, int from, int to, Sampler& sampler, const Tint& tint) {
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(tint.a));
    const __m128i colour = _mm_set_epi16(
        static_cast<short>(tint.a), static_cast<short>(tint.r), static_cast<short>(tint.g), static_cast<short>(tint.b),
        static_cast<short>(tint.a), static_cast<short>(tint.r), static_cast<short>(tint.g), static_cast<short>(tint.b));
    int x = from;
    for (; x + 4 <= to; x += 4) {
        uint32_t p0 = sampler.next(), p1 = sampler.next(), p2 = sampler.next(), p3 = sampler.next();
        if (((p0 | p1 | p2 | p3) >> 24) == 0) continue;
        __m128i s = _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0));
        if (!tint.white) s = tintFour(s, colour);
        __m128i a = _mm_srli_epi32(s, 24);
        if (tint.white && tint.a != 255) a = div255x8(_mm_mullo_epi16(a, alpha));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), blendFour(s, a, d));
    }
    return x;
}
#else
template <class Sampler>
int blendSpanFour(uint32_t*, int from, int, Sampler&, const Tint&) {
    return from;
}
#endif

// Each row's span and its walk, worked out once for every tile it crosses.
struct Row {
    int from, to;
    Walk walk;
};

Row rowAt(const Mapping& m, const SoftwareTurnedBlit::Source& src, int y, const SDL_Rect& box) {
    Row r{};
    rowSpan(m, y, box.x, box.x + box.w, &r.from, &r.to);
    double dx = r.from + 0.5 - m.originX, dy = y + 0.5 - m.originY;
    double s = m.sx * dx + m.sy * dy, t = m.tx * dx + m.ty * dy;
    // u right, v down (t grows upwards).
    r.walk = {&src,
              static_cast<int64_t>((src.x + s * src.width) * 65536.0),
              static_cast<int64_t>((src.y + (1 - t) * src.height) * 65536.0),
              static_cast<int64_t>(m.sx * src.width * 65536.0),
              static_cast<int64_t>(-m.tx * src.height * 65536.0),
              r.from};
    return r;
}

template <bool Clamp>
void drawPartWith(uint32_t* row, const Row& r, int from, int to, const Tint& tint, bool opaque) {
    Sampler<Clamp> sampler(r.walk, from);
    int x = opaque ? from : blendSpanFour(row, from, to, sampler, tint);
    for (; x < to; ++x) blendPixel(row + x, sampler.next(), tint, opaque);
}

void drawPart(uint32_t* row, const Row& r, int from, int to, const Tint& tint, bool opaque) {
    if (insideSource(r.walk, from, to)) return drawPartWith<false>(row, r, from, to, tint, opaque);
    drawPartWith<true>(row, r, from, to, tint, opaque);
}

// Tiles of kTileRows × kTileColumns target pixels, so the source pixels a tile reads stay in
// cache: row by row, a picture turned near a quarter walks down its source columns, a cache
// line a pixel. Wide tiles keep the target's rows long enough to stream (measured: 64 × 64
// and 32 × 32 cost 20–40 % more with the pictures out of the caches).
constexpr int kTileRows = 32, kTileColumns = 128;

void drawBand(SDL_Surface* surface, const SDL_Rect& box, const Row* rows, int top, int bottom, const Tint& tint,
              bool opaque) {
    for (int left = box.x; left < box.x + box.w; left += kTileColumns)
        for (int y = top; y < bottom; ++y) {
            const Row& r = rows[y - top];
            int from = std::max(r.from, left), to = std::min(r.to, left + kTileColumns);
            if (from >= to) continue;
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<size_t>(y) * surface->pitch);
            drawPart(row, r, from, to, tint, opaque);
        }
}

void drawRows(SDL_Surface* surface, const SDL_Rect& box, const Mapping& m, const SoftwareTurnedBlit::Source& src,
              const Tint& tint, bool opaque) {
    Row rows[kTileRows];
    for (int top = box.y; top < box.y + box.h; top += kTileRows) {
        int bottom = std::min(top + kTileRows, box.y + box.h);
        for (int y = top; y < bottom; ++y) rows[y - top] = rowAt(m, src, y, box);
        drawBand(surface, box, rows, top, bottom, tint, opaque);
    }
}

// A large picture (the gacha's rays: a million pixels, 2–3.5 ms on one core) is blended in bands
// of rows on several threads (RowBands): a pixel does not depend on where its band starts.
void drawRowsInBands(SDL_Surface* surface, const SDL_Rect& box, const Mapping& m, const SoftwareTurnedBlit::Source& src,
                     const Tint& tint, bool opaque) {
    RowBands::run(
        box.y, box.h, box.w,
        [&](int top, int rows) {
            drawRows(surface, {box.x, top, box.w, rows}, m, src, tint, opaque);
        },
        kTileRows);
}
}  // namespace

bool SoftwareTurnedBlit::draw(SDL_Renderer* sdl, SDL_Surface* surface, const Source& source, const Vec2 corners[4],
                              const Color4B& color, bool opaque) {
    if (!sdl || !SoftwareFill::isBlendTarget(surface) || !source.pixels) return false;
    if (SDL_GetRenderTarget(sdl) != nullptr || source.width < 1 || source.height < 1) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(sdl, &scaleX, &scaleY);
    Mapping m;
    if (scaleX != 1 || scaleY != 1 || !invert(corners, &m)) return false;
    SDL_Rect area;
    if (!SoftwareFill::drawArea(sdl, surface, &area)) return true;
    // What SDL has batched lies below.
    SDL_RenderFlush(sdl);
    return drawOnto(surface, area, source, corners, color, opaque);
}

bool SoftwareTurnedBlit::drawOnto(SDL_Surface* surface, const SDL_Rect& area, const Source& source,
                                  const Vec2 corners[4], const Color4B& color, bool opaque) {
    if (!SoftwareFill::isBlendTarget(surface) || !source.pixels || source.width < 1 || source.height < 1) return false;
    Mapping m;
    if (!invert(corners, &m)) return false;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i)
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x), y0 = std::min(y0, corners[i].y),
        y1 = std::max(y1, corners[i].y);
    SDL_Rect bounds{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::ceil(x1) - std::floor(x0)) + 1, static_cast<int>(std::ceil(y1) - std::floor(y0)) + 1};
    SDL_Rect whole{0, 0, surface->w, surface->h}, inside, box;
    if (!SDL_IntersectRect(&area, &whole, &inside) || !SDL_IntersectRect(&bounds, &inside, &box)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    Tint tint{color.r, color.g, color.b, color.a, color.r == 255 && color.g == 255 && color.b == 255};
    drawRowsInBands(surface, box, m, source, tint, opaque);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
