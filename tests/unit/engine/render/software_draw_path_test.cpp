// The faster software drawing paths must give the pixels of the paths they replace: a
// translucent fill blended straight into the surface against SDL's blended fill, a turned
// picture copied with rotation against its triangles.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/QuadCopy.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/SoftwareFade.h"
#include "engine/render/SoftwareFill.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

// Every channel and alpha varied, so each product and rounding is exercised.
OwnedSurface patterned(int width, int height, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    OwnedSurface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t i = static_cast<uint32_t>(y * width + x);
            p[y * (s->pitch / 4) + x] = ((i * 7) & 255) << 24 | ((i * 13) & 255) << 16 | ((i * 29 + y) & 255) << 8 |
                                        ((i * 3 + x) & 255);
        }
    return s;
}

// `mask`: the bytes that count (a window's XRGB surface has no alpha).
int differingPixels(const SDL_Surface* a, const SDL_Surface* b, uint32_t mask = 0xffffffffu) {
    int bad = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint32_t*>(a->pixels) + y * (a->pitch / 4);
        const auto* rb = static_cast<const uint32_t*>(b->pixels) + y * (b->pitch / 4);
        for (int x = 0; x < a->w; ++x) bad += (ra[x] & mask) != (rb[x] & mask);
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
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " on " << SDL_GetPixelFormatName(format));
        OwnedSurface bySdl = patterned(96, 80, format), byFill = patterned(96, 80, format);
        RendererPtr sdl(SDL_CreateSoftwareRenderer(bySdl.get())), fill(SDL_CreateSoftwareRenderer(byFill.get()));
        ASSERT_TRUE(sdl && fill);
        SDL_Rect clip{12, 9, 50, 44};
        for (SDL_Renderer* r : {sdl.get(), fill.get()}) SDL_RenderSetClipRect(r, c.clip ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.get(), c.color.r, c.color.g, c.color.b, c.color.a);
        ASSERT_EQ(SDL_RenderFillRectF(sdl.get(), &c.rect), 0);
        SDL_RenderFlush(sdl.get());
        ASSERT_TRUE(SoftwareFill::blend(fill.get(), byFill.get(), c.rect, c.color));
        uint32_t counted = format == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
        EXPECT_EQ(differingPixels(bySdl.get(), byFill.get(), counted), 0);
    }
}

TEST(SoftwareFillTest, LeavesOtherTargetsToSdl) {
    OwnedSurface surface = patterned(32, 32), before = patterned(32, 32);
    RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(sdl);
    SDL_Texture* target = SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(sdl.get(), target), 0);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, 32, 32}, {1, 2, 3, 100}));
    SDL_SetRenderTarget(sdl.get(), nullptr);
    SDL_RenderSetScale(sdl.get(), 2, 2);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, 32, 32}, {1, 2, 3, 100}));
    SDL_RenderSetScale(sdl.get(), 1, 1);
    EXPECT_FALSE(SoftwareFill::blend(sdl.get(), surface.get(), {0, 0, NAN, 32}, {1, 2, 3, 100}));
    EXPECT_EQ(differingPixels(surface.get(), before.get()), 0);
    SDL_DestroyTexture(target);
}

// A turned picture through SDL's copy with rotation against the same picture filled as
// triangles: the same picture, give or take its anti-aliased rim.
class TurnedCopyTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        Renderer::setTurnedCopiesEnabled(true);
        RenderTest::TearDown();
    }
    // `picture` at `at` in a `size` × `size` picture, turned, scaled and tinted.
    Image* draw(const std::string& picture, float degrees, float scale, Vec2 at, uint8_t opacity, bool copies,
                int size = 200, Color3B tint = {255, 230, 200}) {
        Renderer::setTurnedCopiesEnabled(copies);
        Sprite* sprite = Sprite::create(picture);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setPosition(at);
        sprite->setRotation(degrees);
        sprite->setScale(scale);
        sprite->setOpacity(opacity);
        sprite->setColor(tint);
        return rendertest::drawToImage(sprite, size, size);
    }
};

namespace {
// Pixels more than `tolerance` apart on a channel; `shift` moves `b` before comparing.
int differing(const Image* a, const Image* b, int tolerance, int shiftX = 0, int shiftY = 0) {
    int bad = 0;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x) {
            int bx = x + shiftX, by = y + shiftY;
            if (bx < 0 || by < 0 || bx >= b->getWidth() || by >= b->getHeight()) continue;
            if (!rendertest::near(rendertest::rgbaAt(a, x, y), rendertest::rgbaAt(b, bx, by), tolerance)) ++bad;
        }
    return bad;
}

struct Coverage {
    double alpha, red, green;  // the alpha summed, the colour weighted by it
};
Coverage coverage(const Image* image) {
    Coverage c{0, 0, 0};
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) {
            rendertest::Rgba p = rendertest::rgbaAt(image, x, y);
            c.alpha += p.a;
            c.red += p.r * p.a;
            c.green += p.g * p.a;
        }
    if (c.alpha > 0) c.red /= c.alpha, c.green /= c.alpha;
    return c;
}

// Pixels of `a` with no pixel within `tolerance` among `b`'s pixel and its eight neighbours: the
// pictures may differ by a pixel's placement of an edge, not by what they show.
int unmatched(const Image* a, const Image* b, int tolerance) {
    int bad = 0;
    for (int y = 1; y + 1 < a->getHeight(); ++y)
        for (int x = 1; x + 1 < a->getWidth(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = rendertest::near(rendertest::rgbaAt(a, x, y), rendertest::rgbaAt(b, x + dx, y + dy),
                                             tolerance);
            bad += !found;
        }
    return bad;
}
}  // namespace

TEST_F(TurnedCopyTest, DrawsTheTrianglesPicture) {
    const std::string rays = std::string(PELTO_SOURCE_DIR) + "/res/images/gacha_rays.png";
    struct Case {
        float degrees, scale;
        Vec2 at;
        uint8_t opacity;
        Color3B tint;  // white takes the four-at-a-time blend
    };
    const Case cases[] = {{30, 0.2f, {100, 100}, 255, {255, 230, 200}},
                          {-75.5f, 0.23f, {97.3f, 101.6f}, 200, {255, 230, 200}},
                          {181, 0.17f, {70.5f, 130.5f}, 250, {255, 230, 200}},
                          {30, 0.2f, {100, 100}, 255, {255, 255, 255}},
                          {-75.5f, 0.23f, {97.3f, 101.6f}, 200, {255, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << "° × " << c.scale << " tint " << int(c.tint.b));
        Image* triangles = draw(rays, c.degrees, c.scale, c.at, c.opacity, false, 200, c.tint);
        Image* copied = draw(rays, c.degrees, c.scale, c.at, c.opacity, true, 200, c.tint);
        ASSERT_TRUE(triangles && copied);
        // Both sample the nearest pixel, but not always the same one of a picture shrunk five
        // times, and edges may land a pixel over. Within a pixel, at most 1 % of the pixels more
        // than a tenth off; as much cover and the same colour overall (smoothing had darkened
        // the rim with the colour of transparent pixels by 6 %).
        EXPECT_LT(unmatched(triangles, copied, 26), 200 * 200 / 100);
        EXPECT_LT(unmatched(copied, triangles, 26), 200 * 200 / 100);
        Coverage t = coverage(triangles), k = coverage(copied);
        EXPECT_NEAR(k.alpha, t.alpha, t.alpha / 100);
        EXPECT_NEAR(k.red, t.red, 2);
        EXPECT_NEAR(k.green, t.green, 2);
        triangles->release();
        copied->release();
    }
}

// An opaque picture shown opaque is copied, not blended, each pixel taking the source pixel under
// its centre: every pixel clearly inside a quarter of the turned picture has that quarter's
// colour (tinted), every pixel clearly outside is untouched. (The triangles take the pixel under
// a corner: their borders sit half a source pixel over, 2.5 pixels at five times the size.)
TEST_F(TurnedCopyTest, AnOpaquePictureIsCopiedTurnedWhereItBelongs) {
    const std::string quadrants = rendertest::fixture("quadrants.png");  // 40 × 20: red | green over blue | yellow
    const float degrees = 37, scale = 5;
    const Vec2 at(150.5f, 140.5f);
    Image* copied = draw(quadrants, degrees, scale, at, 255, true, 300);
    ASSERT_NE(copied, nullptr);
    const rendertest::Rgba red{255, 0, 0, 255}, green{0, 230, 0, 255}, blue{0, 0, 200, 255}, yellow{255, 230, 0, 255};
    double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    int wrong = 0, checked = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            double dx = x + 0.5 - at.x, dy = (300 - y - 0.5) - at.y;  // design units, y up
            double lx = dx * c - dy * s, ly = dx * s + dy * c;         // in the sprite, unturned
            double ax = std::fabs(lx), ay = std::fabs(ly), halfW = 20 * scale, halfH = 10 * scale;
            bool outside = ax > halfW + 1.5 || ay > halfH + 1.5;
            bool inside = ax > 1.5 && ay > 1.5 && ax < halfW - 1.5 && ay < halfH - 1.5;
            if (!outside && !inside) continue;
            rendertest::Rgba want = outside ? rendertest::Rgba{0, 0, 0, 0}
                                            : ly > 0 ? (lx < 0 ? red : green) : (lx < 0 ? blue : yellow);
            ++checked;
            wrong += !rendertest::near(rendertest::rgbaAt(copied, x, y), want);
        }
    EXPECT_GT(checked, 80000);
    EXPECT_EQ(wrong, 0);
    copied->release();
}

// Moved by whole pixels, a turned copy is the same pixels moved (pressed and released cells
// compare such pictures exactly), on either side of a half pixel.
TEST_F(TurnedCopyTest, MovedByWholePixelsItIsTheSamePicture) {
    const std::string rays = std::string(PELTO_SOURCE_DIR) + "/res/images/gacha_rays.png";
    for (Vec2 at : {Vec2(130.5f, 150.5f), Vec2(130.49f, 150.51f), Vec2(133.5f, 144.5f)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        Image* first = draw(rays, 33, 0.2f, at, 255, true, 400);
        Image* moved = draw(rays, 33, 0.2f, {at.x + 57, at.y - 13}, 255, true, 400);
        ASSERT_TRUE(first && moved);
        EXPECT_EQ(differing(first, moved, 0, 57, 13), 0);
        first->release();
        moved->release();
    }
}

TEST(QuadCopyTest, TakesOnlyUprightTurnedRectangles) {
    const Vec2 uprightUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 mirroredUV[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const Vec2 halfPixelUV[4] = {{0.0125f, 1}, {1, 1}, {1, 0}, {0.0125f, 0}};
    struct Case {
        const char* what;
        Vec2 pixels[4];
        const Vec2* uvs;
        bool taken;
        double angle;
    };
    const Case cases[] = {
        {"upright", {{10, 30}, {50, 30}, {50, 10}, {10, 10}}, uprightUV, true, 0},
        {"a quarter clockwise", {{10, 10}, {10, 50}, {30, 50}, {30, 10}}, uprightUV, true, 90},
        {"skewed", {{10, 30}, {50, 30}, {55, 10}, {15, 10}}, uprightUV, false, 0},
        {"mirrored by its corners", {{50, 30}, {10, 30}, {10, 10}, {50, 10}}, uprightUV, false, 0},
        {"mirrored source", {{10, 30}, {50, 30}, {50, 10}, {10, 10}}, mirroredUV, false, 0},
        {"source between pixels", {{10, 30}, {50, 30}, {50, 10}, {10, 10}}, halfPixelUV, false, 0},
        {"not a number", {{NAN, 30}, {50, 30}, {50, 10}, {10, 10}}, uprightUV, false, 0},
        {"far off", {{1e9f, 30}, {50, 30}, {50, 10}, {10, 10}}, uprightUV, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuadCopy copy;
        ASSERT_EQ(QuadCopy::fromQuad(c.pixels, c.uvs, 40, 20, &copy), c.taken);
        if (!c.taken) continue;
        EXPECT_NEAR(copy.angleDegrees, c.angle, 1e-4);
        EXPECT_EQ(copy.srcW, 40);
        EXPECT_EQ(copy.srcH, 20);
        EXPECT_EQ(copy.dstW, 40);
        EXPECT_EQ(copy.dstH, 20);
    }
}

// A picture shown upright at another size, from its copy of that size, against SDL scaling it as
// it draws: the same pixels, at rest and zooming (no copy is made then), and the copies bounded.
class ScaledCopyTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        Renderer::setScaledCopiesEnabled(true);
        RenderTest::TearDown();
    }
    // `frames` frames of `sprite` on one off-screen target (a copy is made on the second).
    Image* draw(Sprite* sprite, bool copies, int frames, size_t* copiesMade = nullptr) {
        Renderer::setScaledCopiesEnabled(copies);
        RenderTexture* target = RenderTexture::create(400, 400);
        for (int i = 0; i < frames; ++i) {
            target->beginWithClear(0.2f, 0.3f, 0.4f, 0.5f);
            target->visitNode(sprite);
            target->end();
        }
        if (copiesMade) *copiesMade = target->getRenderer()->getScaledCopies().getCount();
        Image* image = target->newImage();
        image->retain();
        return image;
    }
};

TEST_F(ScaledCopyTest, DrawsTheSamePixelsAsSdlsScaledCopy) {
    const std::string frame = std::string(PELTO_SOURCE_DIR) + "/res/images/ui_popup_frame.png";  // 840 × 960
    struct Case {
        float scaleX, scaleY;
        Vec2 at;
        uint8_t opacity;
        Color3B tint;
    };
    const Case cases[] = {{0.4f, 0.4f, {200, 200}, 255, {255, 255, 255}},
                          {0.37f, 0.33f, {190.3f, 201.7f}, 200, {255, 230, 200}},
                          {0.2f, 0.45f, {-3.6f, 150.5f}, 255, {255, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " × " << c.scaleY << " at " << c.at.x << "," << c.at.y);
        Sprite* sprite = Sprite::create(frame);
        ASSERT_NE(sprite, nullptr);
        sprite->retain();
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setPosition(c.at);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        size_t made = 0;
        Image* bySdl = draw(sprite, false, 3);
        Image* fromCopy = draw(sprite, true, 3, &made);
        EXPECT_EQ(made, 1u);
        EXPECT_EQ(differing(bySdl, fromCopy, 0), 0);
        bySdl->release();
        fromCopy->release();
        sprite->release();
    }
}

// An opaque picture faded by its opacity, blended straight into the surface, against SDL's blend
// of the same picture with that opacity: the same pixels, clipped alike.
TEST(SoftwareFadeTest, BlendsTheSamePixelsAsSdlsCopyWithOpacity) {
    OwnedSurface picture = patterned(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) static_cast<uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] |= 0xff000000u;
    struct Case {
        const char* what;
        SDL_Rect to;
        uint8_t opacity;
        bool clip;
    };
    const Case cases[] = {{"inside", {10, 7, 64, 48}, 160, false},  {"almost clear", {10, 7, 64, 48}, 1, false},
                          {"almost opaque", {0, 0, 64, 48}, 254, false}, {"off the top-left", {-9, -5, 64, 48}, 128, false},
                          {"past the bottom-right", {50, 40, 64, 48}, 90, false}, {"clipped", {10, 7, 64, 48}, 200, true}};
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " on " << SDL_GetPixelFormatName(format));
        OwnedSurface bySdl = patterned(96, 80, format), byFade = patterned(96, 80, format);
        RendererPtr sdl(SDL_CreateSoftwareRenderer(bySdl.get())), fade(SDL_CreateSoftwareRenderer(byFade.get()));
        ASSERT_TRUE(sdl && fade);
        SDL_Rect clip{12, 9, 50, 44};
        for (SDL_Renderer* r : {sdl.get(), fade.get()}) SDL_RenderSetClipRect(r, c.clip ? &clip : nullptr);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.get(), picture.get());
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, c.opacity);
        ASSERT_EQ(SDL_RenderCopy(sdl.get(), texture, nullptr, &c.to), 0);
        SDL_RenderFlush(sdl.get());
        SDL_DestroyTexture(texture);
        ASSERT_TRUE(SoftwareFade::blend(fade.get(), byFade.get(), c.to, {picture->pixels, picture->pitch, 0, 0}, c.opacity));
        uint32_t counted = format == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
        EXPECT_EQ(differingPixels(bySdl.get(), byFade.get(), counted), 0);
    }
}

// A picture with alpha of its own, tinted or not, blended straight into the surface against
// SDL's copy of it with that colour and opacity: the same pixels, clipped alike. The pattern
// holds every alpha (clear and opaque ones included) over a target of every alpha.
TEST(SoftwareCopyTest, BlendsTheSamePixelsAsSdlsCopy) {
    OwnedSurface picture = patterned(64, 48);
    struct Case {
        const char* what;
        SDL_Rect to;
        Color4B color;
        bool clip;
    };
    const Case cases[] = {
        {"untinted, inside", {10, 7, 64, 48}, {255, 255, 255, 255}, false},
        {"untinted, odd place and clipped", {13, 5, 64, 48}, {255, 255, 255, 255}, true},
        {"untinted, off the top-left", {-9, -5, 64, 48}, {255, 255, 255, 255}, false},
        {"fading", {10, 7, 64, 48}, {255, 255, 255, 128}, false},
        {"almost clear", {0, 0, 64, 48}, {255, 255, 255, 1}, false},
        {"tinted", {10, 7, 64, 48}, {200, 100, 50, 255}, false},
        {"tinted and fading, past the bottom-right", {50, 40, 64, 48}, {37, 250, 90, 201}, false},
        {"tinted and fading, clipped", {10, 7, 64, 48}, {128, 128, 255, 77}, true},
    };
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on " << SDL_GetPixelFormatName(format));
            OwnedSurface bySdl = patterned(96, 80, format), byCopy = patterned(96, 80, format);
            RendererPtr sdl(SDL_CreateSoftwareRenderer(bySdl.get())), copy(SDL_CreateSoftwareRenderer(byCopy.get()));
            ASSERT_TRUE(sdl && copy);
            SDL_Rect clip{12, 9, 50, 44};
            for (SDL_Renderer* r : {sdl.get(), copy.get()}) SDL_RenderSetClipRect(r, c.clip ? &clip : nullptr);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.get(), picture.get());
            ASSERT_NE(texture, nullptr);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture, c.color.a);
            ASSERT_EQ(SDL_RenderCopy(sdl.get(), texture, nullptr, &c.to), 0);
            SDL_RenderFlush(sdl.get());
            SDL_DestroyTexture(texture);
            ASSERT_TRUE(
                SoftwareCopy::blend(copy.get(), byCopy.get(), c.to, {picture->pixels, picture->pitch, 0, 0}, c.color));
            uint32_t counted = format == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
            EXPECT_EQ(differingPixels(bySdl.get(), byCopy.get(), counted), 0);
        }
}

// A smooth picture scaled (a popup zooming) and blended straight into the surface against SDL's
// smooth scaled copy with that colour and opacity: the same pixels. Where SDL would cut the
// source to the clip instead, it is left to SDL.
TEST(SoftwareCopyTest, ScaledBlendsTheSamePixelsAsSdlsSmoothScaledCopy) {
    OwnedSurface picture = patterned(64, 48);
    struct Case {
        const char* what;
        SDL_Rect from, to;
        Color4B color;
        bool clip, drawn;
    };
    const Case cases[] = {
        {"zooming in", {0, 0, 64, 48}, {10, 7, 77, 59}, {255, 255, 255, 255}, false, true},
        {"zooming out, a part", {4, 3, 50, 40}, {20, 11, 37, 29}, {255, 255, 255, 255}, false, true},
        {"fading", {0, 0, 64, 48}, {3, 2, 55, 41}, {255, 255, 255, 90}, false, true},
        {"tinted and fading", {0, 0, 64, 48}, {3, 2, 71, 53}, {200, 120, 60, 180}, false, true},
        {"past the surface's edges", {0, 0, 64, 48}, {-7, 50, 70, 52}, {255, 255, 255, 255}, false, true},
        {"inside the clip", {0, 0, 64, 48}, {14, 10, 40, 30}, {255, 255, 255, 255}, true, true},
        {"cut by the clip", {0, 0, 64, 48}, {10, 7, 77, 59}, {255, 255, 255, 255}, true, false},
    };
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on " << SDL_GetPixelFormatName(format));
            OwnedSurface bySdl = patterned(96, 80, format), byCopy = patterned(96, 80, format);
            RendererPtr sdl(SDL_CreateSoftwareRenderer(bySdl.get())), copy(SDL_CreateSoftwareRenderer(byCopy.get()));
            ASSERT_TRUE(sdl && copy);
            SDL_Rect clip{12, 9, 50, 44};
            for (SDL_Renderer* r : {sdl.get(), copy.get()}) SDL_RenderSetClipRect(r, c.clip ? &clip : nullptr);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.get(), picture.get());
            ASSERT_NE(texture, nullptr);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture, c.color.a);
            ASSERT_EQ(SDL_RenderCopy(sdl.get(), texture, &c.from, &c.to), 0);
            SDL_RenderFlush(sdl.get());
            SDL_DestroyTexture(texture);
            std::vector<uint32_t> scratch;
            OwnedSurface untouched = patterned(96, 80, format);
            bool drawn = SoftwareCopy::blendScaled(copy.get(), byCopy.get(), c.to,
                                                   {picture->pixels, picture->pitch, c.from.x, c.from.y}, c.from.w,
                                                   c.from.h, c.color, scratch);
            uint32_t counted = format == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
            ASSERT_EQ(drawn, c.drawn);
            EXPECT_EQ(differingPixels(c.drawn ? bySdl.get() : untouched.get(), byCopy.get(), counted), 0);
        }
}

// Through the renderer: an opaque picture at part opacity over a coloured picture comes out as
// the two mixed by that opacity.
TEST_F(ScaledCopyTest, AnOpaquePictureAtPartOpacityIsMixedWithWhatLiesBelow) {
    Sprite* sprite = Sprite::create(rendertest::fixture("quadrants.png"));  // opaque, 40 × 20, red top-left
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    sprite->setPosition(200, 200);
    sprite->setOpacity(100);
    RenderTexture* target = RenderTexture::create(400, 400);
    target->beginWithClear(0, 0, 1, 1);  // blue
    target->visitNode(sprite);
    target->end();
    Image* image = target->newImage();
    // Red at 100/255 over blue: r 100, b 255 - 100.
    EXPECT_TRUE(rendertest::near(rendertest::rgbaAt(image, 190, 195), {100, 0, 155, 255}, 2));
    EXPECT_TRUE(rendertest::near(rendertest::rgbaAt(image, 150, 150), {0, 0, 255, 255}, 0));  // outside
    sprite->release();
}
