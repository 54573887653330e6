// The faster software drawing paths must give the pixels of the SDL paths they replace: a
// translucent fill blended straight into the surface against SDL's blended fill.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "render/SoftwareFill.h"

using namespace engine;

namespace {
// SDL objects must go back through SDL's own functions; the default deleter of unique_ptr would
// call delete on them.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// Every channel and alpha varied, so each product and rounding is exercised.
SurfacePtr patterned(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t i = static_cast<uint32_t>(y * width + x);
            // The pitch is in bytes, so a quarter of it is the row step in pixels, which may
            // exceed the width. For x 10, y 0 the index is 10: alpha 70, red 130, green 290 & 255
            // = 34, blue 30 + 10 = 40.
            p[y * (s->pitch / 4) + x] = ((i * 7) & 255) << 24 | ((i * 13) & 255) << 16 | ((i * 29 + y) & 255) << 8 |
                                        ((i * 3 + x) & 255);
        }
    return s;
}

// Compares whole 32-bit pixels, alpha included, with no tolerance. Each surface uses its own
// pitch, but the size comes from `a`, so `b` must be at least as large and also 32-bit.
int differingPixels(const SDL_Surface* a, const SDL_Surface* b) {
    int bad = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint32_t*>(a->pixels) + y * (a->pitch / 4);
        const auto* rb = static_cast<const uint32_t*>(b->pixels) + y * (b->pitch / 4);
        for (int x = 0; x < a->w; ++x) bad += ra[x] != rb[x];
    }
    return bad;
}

struct FillCase {
    const char* what;
    SDL_FRect rect;
    SDL_Color color;
    bool clip;
};
}  // namespace

TEST(SoftwareFillTest, BlendsTheSamePixelsAsSdlsFill) {
    const FillCase cases[] = {
        {"whole surface, dimming veil", {0, 0, 96, 80}, {58, 37, 48, 160}, false},
        {"light veil", {0, 0, 96, 80}, {255, 244, 248, 225}, false},
        {"half alpha", {0, 0, 96, 80}, {37, 39, 90, 128}, false},
        {"almost clear", {3, 5, 40, 30}, {255, 255, 255, 1}, false},
        {"almost opaque", {3, 5, 40, 30}, {0, 255, 17, 254}, false},
        {"fractional edges", {10.7f, 3.2f, 33.9f, 21.5f}, {200, 100, 50, 90}, false},
        {"off the top-left (the veil at y -0.5)", {-0.5f, -7.4f, 50, 40.9f}, {58, 37, 48, 170}, false},
        {"past the bottom-right", {80, 60, 64, 64}, {10, 20, 30, 120}, false},
        {"thinner than a pixel", {5, 5, 0.4f, 0.3f}, {250, 0, 0, 200}, false},
        {"cut by the clip", {0, 0, 96, 80}, {58, 37, 48, 160}, true},
        {"outside the clip", {0, 0, 8, 8}, {58, 37, 48, 160}, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both surfaces start from the same pattern, and are made anew for each case, so a
        // difference can come only from the two fills.
        SurfacePtr bySdl = patterned(96, 80), byFill = patterned(96, 80);
        // Locals are destroyed in reverse order, so the renderers go before the surfaces they draw
        // into.
        RendererPtr sdl(SDL_CreateSoftwareRenderer(bySdl.get())), fill(SDL_CreateSoftwareRenderer(byFill.get()));
        ASSERT_TRUE(sdl && fill);
        // Covers x 12 to 61 and y 9 to 52. The 8 by 8 fill of the last case lies wholly outside
        // it, and blend must still return true while changing nothing.
        SDL_Rect clip{12, 9, 50, 44};
        for (SDL_Renderer* r : {sdl.get(), fill.get()}) SDL_RenderSetClipRect(r, c.clip ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.get(), c.color.r, c.color.g, c.color.b, c.color.a);
        ASSERT_EQ(SDL_RenderFillRectF(sdl.get(), &c.rect), 0);
        // SDL may queue drawing commands; without the flush the surface could still hold the bare
        // pattern when it is compared.
        SDL_RenderFlush(sdl.get());
        // True means blend did the fill itself; false would mean the caller has to use SDL.
        ASSERT_TRUE(SoftwareFill::blend(fill.get(), byFill.get(), c.rect, c.color));
        EXPECT_EQ(differingPixels(bySdl.get(), byFill.get()), 0);
    }
}

// Three reasons to refuse, one at a time: a texture as render target, a scale other than 1, and a
// rectangle that is not a number.
TEST(SoftwareFillTest, LeavesOtherTargetsToSdl) {
    SurfacePtr surface = patterned(32, 32), before = patterned(32, 32);
    RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(sdl);
    SDL_Texture* target = SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(sdl.get(), target), 0);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, 32, 32}, {1, 2, 3, 100}));
    // The target is put back before the scale is changed, and the scale before the NaN case, so
    // each refusal has a single cause.
    SDL_SetRenderTarget(sdl.get(), nullptr);
    SDL_RenderSetScale(sdl.get(), 2, 2);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, 32, 32}, {1, 2, 3, 100}));
    SDL_RenderSetScale(sdl.get(), 1, 1);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, NAN, 32}, {1, 2, 3, 100}));
    // A refusal must come before the first pixel is written, or SDL's fill would then blend over a
    // half-done one.
    EXPECT_EQ(differingPixels(surface.get(), before.get()), 0);
    SDL_DestroyTexture(target);
}
