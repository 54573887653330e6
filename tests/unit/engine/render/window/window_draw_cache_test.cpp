// Draw caches on the renderers a window draws with — OpenGL (Mesa's llvmpipe under the test's
// Xvfb) and SDL's software renderer onto the window surface — where pictures are made in
// render-target textures of those renderers and the view is scaled: what a cache shows must look
// as its subtree drawn directly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// 120 × 120, colour rows fading out to the right, so blending and filtering show everywhere.
Texture2D* makeTexture() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 120; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 120; ++x) {
            uint8_t px[4] = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 90,
                             static_cast<uint8_t>(255 - x * 2)};
            SDL_memcpy(row + 4 * x, px, 4);
        }
    }
    auto* texture = new Texture2D();
    texture->initWithSurface(std::move(surface));
    texture->autorelease();
    return texture;
}

std::vector<uint32_t> readBack(Window& window) {
    Size size = window.getPixelSize();
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width * size.height));
    SDL_RenderReadPixels(window.getSDLRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         static_cast<int>(size.width) * 4);
    return pixels;
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance = 6) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)) >
                tolerance) {
                ++count;
                break;
            }
    return count;
}
}  // namespace

TEST(WindowDrawCache, CachedTiltedPicturesLookAsDrawnDirectlyOnEachWindowRenderer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    // The suite runs on SDL's dummy video driver; this test needs the real display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    struct Case {
        RendererPreference preference;
        const char* name;
    };
    for (const Case& c :
         {Case{RendererPreference::Auto, "accelerated"}, Case{RendererPreference::Software, "software"}}) {
        SCOPED_TRACE(c.name);
        testsupport::Harness harness;
        std::unique_ptr<Window> window = Window::create(false, "test", c.preference);
        ASSERT_NE(window, nullptr);
        {
            Renderer renderer(window->getSDLRenderer());
            Scene* scene = Scene::create();
            scene->retain();
            std::vector<DrawCacheNode*> caches;
            for (int i = 0; i < 6; ++i) {
                DrawCacheNode* cache = DrawCacheNode::create();
                cache->setPosition(150.5f + (i % 3) * 260, 400.25f + (i / 3) * 300);
                cache->setRotation(static_cast<float>(i - 3));
                cache->setScale(0.92f);
                Sprite* sprite = Sprite::createWithTexture(makeTexture());
                sprite->setScale(1.5f);
                cache->addChild(sprite);
                scene->addChild(cache);
                caches.push_back(cache);
            }
            DrawCacheNode::setCachingEnabled(false);
            renderer.renderScene(scene);
            std::vector<uint32_t> direct = readBack(*window);
            DrawCacheNode::setCachingEnabled(true);
            for (int i = 0; i < 3; ++i)
                renderer.renderScene(scene);
            std::vector<uint32_t> cached = readBack(*window);
            for (DrawCacheNode* cache : caches)
                EXPECT_TRUE(cache->wasLastFrameCached());
            EXPECT_EQ(differing(direct, cached), 0);
            scene->release();
        }
    }
    unsetenv("SDL_VIDEODRIVER");
}
