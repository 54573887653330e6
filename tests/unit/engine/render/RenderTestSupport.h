// Helpers of the drawing tests: fixture paths, a picture of a node drawn off-screen, pixel checks.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/Harness.h"

namespace rendertest {

/// An SDL software renderer (or any) destroyed with its owner; surfaces use engine::SurfacePtr.
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using OwnedSurface = engine::SurfacePtr;

inline std::string fixture(const std::string& name) { return std::string(PELTO_FIXTURES) + "/render/" + name; }

struct Rgba {
    int r, g, b, a;
};

inline Rgba rgbaAt(const engine::Image* image, int x, int y) {
    uint32_t p = image->getPixelRGBA(x, y);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

/// True when the pixel is within `tolerance` of the colour on every channel (alpha included).
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 8) {
    bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
              std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                         << ") want (" << want.r << "," << want.g << "," << want.b << "," << want.a << ")";
}

/// Draws `node` into a transparent picture of the given size and returns it (retained: release it).
inline engine::Image* drawToImage(engine::Node* node, int width, int height) {
    engine::RenderTexture* rt = engine::RenderTexture::create(width, height);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(node);
    rt->end();
    engine::Image* image = rt->newImage();
    image->retain();
    return image;
}

/// A fresh Director and empty picture caches for each test.
class RenderTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    testsupport::Harness harness;
};

}  // namespace rendertest
