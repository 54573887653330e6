// The turned blit at the gacha's sizes and at every kind of angle, steep ones included (a
// quarter turn walks down the source's columns): each pixel takes the source pixel under its
// centre, nothing outside the quad is touched, and cutting the target into bands of rows (the
// clip) changes no pixel.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/SoftwareTurnedBlit.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kSide = 800;
constexpr uint32_t kUntouched = 0x10203040u;

// Every source pixel a colour of its own: red and green the low bits of x and y, blue the rest.
uint32_t namedPixel(int x, int y, uint32_t alpha) {
    return alpha << 24 | static_cast<uint32_t>(x & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 |
           static_cast<uint32_t>((x >> 8) | (y >> 8) << 4);
}
void whereFrom(uint32_t p, int* x, int* y) {
    *x = static_cast<int>((p >> 16 & 255) | (p & 15) << 8);
    *y = static_cast<int>((p >> 8 & 255) | (p >> 4 & 15) << 8);
}

// Alpha varied (clear runs included) for the blending cases; 255 for the copies.
OwnedSurface source(bool varied) {
    OwnedSurface s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint32_t alpha = !varied ? 255 : (x / 9 + y / 7) % 3 == 0 ? 0 : static_cast<uint32_t>(x * 7 + y) & 255;
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = namedPixel(x, y, alpha);
        }
    return s;
}

OwnedSurface target(int width, int height) {
    OwnedSurface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, kUntouched);
    return s;
}

struct Quad {
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left; target pixels, y down
};
Quad turned(double degrees, Vec2 centre, double width, double height) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    const double local[4][2] = {
        {-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2}, {-width / 2, height / 2}};
    Quad q;
    for (int i = 0; i < 4; ++i)
        q.corners[i] = {static_cast<float>(centre.x + local[i][0] * c - local[i][1] * s),
                        static_cast<float>(centre.y - (local[i][0] * s + local[i][1] * c))};
    return q;
}

// Where a target pixel's centre falls in the quad: s along its bottom edge, t up its left one.
void quadPlace(const Quad& q, double px, double py, double* s, double* t) {
    double ax = q.corners[1].x - q.corners[0].x, ay = q.corners[1].y - q.corners[0].y;
    double bx = q.corners[3].x - q.corners[0].x, by = q.corners[3].y - q.corners[0].y;
    double dx = px - q.corners[0].x, dy = py - q.corners[0].y, det = ax * by - ay * bx;
    *s = (dx * by - dy * bx) / det;
    *t = (ax * dy - ay * dx) / det;
}

struct Case {
    const char* what;
    double degrees;
    Vec2 centre;
    double width, height;
};
const Case kCases[] = {
    {"the rays at 10°", 10, {480, 852}, 1040, 1040},
    {"the rays at 45°", 45, {480, 852}, 1040, 1040},
    {"the rays at 85°", 85, {480, 852}, 1040, 1040},
    {"a quarter turn", 90, {480.5f, 851.5f}, 1040, 1040},
    {"past a quarter, stretched", 100, {470.3f, 900.7f}, 1100, 760},
    {"three quarters, shrunk, off the top-left", 265, {200.2f, 150.6f}, 600, 620},
    {"upside down, past the bottom-right", 181, {800, 1600}, 700, 900},
};
const SoftwareTurnedBlit::Source kPart{nullptr, 0, 16, 8, 700, 760};  // a part of the picture
}  // namespace

TEST(SoftwareTurnedBlitTest, EachPixelTakesTheSourcePixelUnderItsCentre) {
    OwnedSurface from = source(false);
    SoftwareTurnedBlit::Source part = kPart;
    part.pixels = from->pixels, part.pitch = from->pitch;
    // Copied, or blended four at a time (an opaque source blended is the source).
    for (bool copied : {true, false})
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.what << (copied ? ", copied" : ", blended"));
            OwnedSurface to = target(960, 1704);
            RendererPtr sdl(SDL_CreateSoftwareRenderer(to.get()));
            Quad q = turned(c.degrees, c.centre, c.width, c.height);
            ASSERT_TRUE(SoftwareTurnedBlit::draw(sdl.get(), to.get(), part, q.corners, {255, 255, 255, 255}, copied));
            int wrong = 0, inside = 0;
            for (int y = 0; y < to->h; ++y)
                for (int x = 0; x < to->w; ++x) {
                    uint32_t got = static_cast<const uint32_t*>(to->pixels)[y * (to->pitch / 4) + x];
                    double s, t;
                    quadPlace(q, x + 0.5, y + 0.5, &s, &t);
                    // Centres on an edge, or on a border between source pixels, may go either way.
                    const double edge = 1e-3, border = 0.05;
                    if (s < -edge || s > 1 + edge || t < -edge || t > 1 + edge) {
                        wrong += got != kUntouched;
                        continue;
                    }
                    if (s < edge || s > 1 - edge || t < edge || t > 1 - edge) continue;
                    ++inside;
                    double u = part.x + s * part.width, v = part.y + (1 - t) * part.height;
                    int ux, vy;
                    whereFrom(got, &ux, &vy);
                    wrong += got >> 24 != 255 || std::fabs(ux + 0.5 - u) > 0.5 + border ||
                             std::fabs(vy + 0.5 - v) > 0.5 + border;
                }
            EXPECT_GT(inside, c.width * c.height * 0.3);
            EXPECT_EQ(wrong, 0);
        }
}

// Cut into bands of rows by the clip (so the target's tiles start elsewhere), blended untinted,
// faded or tinted, the picture is the same pixels as drawn in one call.
TEST(SoftwareTurnedBlitTest, CutIntoBandsItDrawsTheSamePixels) {
    OwnedSurface from = source(true);
    SoftwareTurnedBlit::Source part = kPart;
    part.pixels = from->pixels, part.pitch = from->pitch;
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 255, 255, 230}, {255, 230, 200, 250}};
    for (const Case& c : kCases)
        for (const Color4B& color : colors) {
            SCOPED_TRACE(testing::Message() << c.what << ", tint " << int(color.b) << " alpha " << int(color.a));
            Quad q = turned(c.degrees, c.centre, c.width, c.height);
            OwnedSurface whole = target(960, 1704), strips = target(960, 1704);
            RendererPtr one(SDL_CreateSoftwareRenderer(whole.get())), cut(SDL_CreateSoftwareRenderer(strips.get()));
            ASSERT_TRUE(SoftwareTurnedBlit::draw(one.get(), whole.get(), part, q.corners, color, false));
            for (int top = 0; top < 1704; top += 37) {
                SDL_Rect clip{0, top, 960, 37};
                SDL_RenderSetClipRect(cut.get(), &clip);
                ASSERT_TRUE(SoftwareTurnedBlit::draw(cut.get(), strips.get(), part, q.corners, color, false));
            }
            EXPECT_EQ(std::memcmp(whole->pixels, strips->pixels, static_cast<size_t>(whole->pitch) * whole->h), 0);
            EXPECT_NE(
                std::memcmp(whole->pixels, target(960, 1704)->pixels, static_cast<size_t>(whole->pitch) * whole->h), 0);
        }
}

// Blended, each pixel is its source pixel (the one a copy of the same quad takes) tinted, over
// the target: colour (s·a + d·(255 − a)) / 255, alpha a + d·(255 − a) / 255, rounded down, s
// the source's colour times the tint, a its alpha times the opacity; a clear source pixel
// leaves the target as it was.
TEST(SoftwareTurnedBlitTest, BlendsEachSampledPixelOverTheTarget) {
    OwnedSurface from = source(true);
    SoftwareTurnedBlit::Source part = kPart;
    part.pixels = from->pixels, part.pitch = from->pitch;
    auto backdrop = [](int x, int y) {
        uint32_t alpha = static_cast<uint32_t>(x * 31 + y * 17) & 255,
                 colour = 0xa05a30u ^ static_cast<uint32_t>(x * 7 + y);
        return alpha << 24 | (colour & 0xffffffu);
    };
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 255, 255, 230}, {255, 230, 200, 250}, {90, 160, 40, 255}};
    for (const Color4B& color : colors)
        for (const Case& c : {kCases[1], kCases[2], kCases[4]}) {
            SCOPED_TRACE(testing::Message() << c.what << ", tint " << int(color.g) << " opacity " << int(color.a));
            Quad q = turned(c.degrees, c.centre, c.width, c.height);
            OwnedSurface copied = target(960, 1704), blended = target(960, 1704);
            auto* out = static_cast<uint32_t*>(blended->pixels);
            for (int y = 0; y < 1704; ++y)
                for (int x = 0; x < 960; ++x) out[y * 960 + x] = backdrop(x, y);
            RendererPtr a(SDL_CreateSoftwareRenderer(copied.get())), b(SDL_CreateSoftwareRenderer(blended.get()));
            ASSERT_TRUE(SoftwareTurnedBlit::draw(a.get(), copied.get(), part, q.corners, {255, 255, 255, 255}, true));
            ASSERT_TRUE(SoftwareTurnedBlit::draw(b.get(), blended.get(), part, q.corners, color, false));
            int wrong = 0, mixed = 0;
            for (int y = 0; y < 1704; ++y)
                for (int x = 0; x < 960; ++x) {
                    uint32_t sample = static_cast<const uint32_t*>(copied->pixels)[y * 960 + x], d = backdrop(x, y);
                    if (sample == kUntouched) {
                        wrong += out[y * 960 + x] != d;
                        continue;
                    }
                    int ux, vy;
                    whereFrom(sample, &ux, &vy);
                    uint32_t s = static_cast<const uint32_t*>(from->pixels)[vy * kSide + ux];
                    uint32_t alpha = (s >> 24) * color.a / 255, keep = 255 - alpha,
                             want = (alpha + (d >> 24) * keep / 255) << 24;
                    const uint32_t tint[3] = {color.b, color.g, color.r};
                    for (int shift = 0; shift < 24; shift += 8)
                        want |= ((s >> shift & 255) * tint[shift / 8] / 255 * alpha + (d >> shift & 255) * keep) / 255
                                << shift;
                    mixed += alpha > 0 && alpha < 255;
                    wrong += out[y * 960 + x] != (alpha == 0 ? d : want);
                }
            EXPECT_GT(mixed, 100000);
            EXPECT_EQ(wrong, 0);
        }
}
