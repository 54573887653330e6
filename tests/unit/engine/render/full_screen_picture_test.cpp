// A full-screen background drawn by the engine must come out as its source picture, pixel for
// pixel: the quad split once drew it with a diagonal seam and parts of the picture moved.
// Also the other shapes the renderer hands SDL's copy and fill paths: a mirrored picture, a
// half-size one, and a large plain rectangle.
#include <SDL.h>

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
std::string picture(const std::string& name) { return std::string(PELTO_SOURCE_DIR) + "/res/images/" + name; }

// Pixels differing from the expected picture by more than `tolerance` on any channel.
// `expectedAt(x, y)` gives the source pixel for screen pixel (x, y).
template <typename F>
int mismatches(const Image* shot, F expectedAt, int tolerance = 6) {
    int bad = 0;
    for (int y = 0; y < shot->getHeight(); ++y)
        for (int x = 0; x < shot->getWidth(); ++x) {
            Rgba got = rgbaAt(shot, x, y), want = expectedAt(x, y);
            if (std::abs(got.r - want.r) > tolerance || std::abs(got.g - want.g) > tolerance ||
                std::abs(got.b - want.b) > tolerance)
                ++bad;
        }
    return bad;
}

class FullScreenPictureTest : public RenderTest {
protected:
    // Runs the scene `build` makes for a frame in the headless 960 × 1704 view and returns the
    // screenshot.
    template <typename Build>
    Image* shoot(Build build) {
        // A fresh Director, so a second shot in one test shows its own scene.
        testsupport::Harness fresh;
        Scene* scene = build();
        if (!scene) return nullptr;
        std::unique_ptr<Window> window = Window::create(true, "test");
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        Renderer renderer(window->getSDLRenderer());
        Director::getInstance()->setRenderer(&renderer);
        fresh.runScene(scene);
        fresh.advanceFrames(1);
        std::string path = dir.path() + "/shot.png";
        bool saved = window->saveScreenshot(path);
        Director::getInstance()->setRenderer(nullptr);
        EXPECT_TRUE(saved);
        Image* shot = new Image();
        EXPECT_TRUE(shot->initWithImageFile(path));
        return shot;
    }
    Image* source(const std::string& name) {
        Image* image = new Image();
        EXPECT_TRUE(image->initWithImageFile(picture(name)));
        return image;
    }
    testsupport::TempDir dir;
};
}  // namespace

TEST_F(FullScreenPictureTest, BackgroundsComeOutAsTheirSourcePictures) {
    for (const char* name : {"BG_title.jpg", "BG_04.jpg"}) {
        SCOPED_TRACE(name);
        Image* shot = shoot([name] {
            Scene* scene = Scene::create();
            Sprite* back = Sprite::create(picture(name));
            if (!back) return static_cast<Scene*>(nullptr);
            back->setPosition(480, 852);
            scene->addChild(back);
            return scene;
        });
        ASSERT_NE(shot, nullptr);
        Image* src = source(name);
        ASSERT_EQ(shot->getWidth(), src->getWidth());
        ASSERT_EQ(shot->getHeight(), src->getHeight());
        EXPECT_EQ(mismatches(shot, [src](int x, int y) { return rgbaAt(src, x, y); }), 0);
        shot->release();
        src->release();
        TextureCache::getInstance().removeAllTextures();
    }
}

TEST_F(FullScreenPictureTest, MirroredAndHalfSizePicturesKeepTheirPixels) {
    // Left half: the background mirrored, scaled to half size; right half stays the black clear.
    Image* shot = shoot([] {
        Scene* scene = Scene::create();
        Sprite* back = Sprite::create(picture("BG_04.jpg"));
        back->setFlippedX(true);
        back->setScale(0.5f);
        back->setPosition(240, 426);
        scene->addChild(back);
        return scene;
    });
    ASSERT_NE(shot, nullptr);
    Image* src = source("BG_04.jpg");
    // Half size with linear filtering: compare against the source's 2 × 2 mean, loosely.
    auto expected = [src](int x, int y) -> Rgba {
        if (x >= 480 || y < 852) return {0, 0, 0, 255};
        int sx = 2 * (479 - x), sy = 2 * (y - 852);
        Rgba sum{0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                Rgba p = rgbaAt(src, sx + dx, sy + dy);
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, 255};
            }
        return {sum.r / 4, sum.g / 4, sum.b / 4, 255};
    };
    // Edges of the scaled picture may blend a pixel row with the clear colour.
    int bad = mismatches(shot, expected, 40);
    EXPECT_LT(bad, 2 * (480 + 852));
    shot->release();
    src->release();
}

TEST_F(FullScreenPictureTest, LargePlainRectanglesFillExactly) {
    // Half-transparent red over opaque blue: a plain fill blends with what lies below.
    Image* shot = shoot([] {
        Scene* scene = Scene::create();
        DrawNode* paint = DrawNode::create();
        paint->drawSolidRect({0, 0}, {960, 1704}, Color4F(0, 0, 1, 1));
        paint->drawSolidRect({100, 200}, {700, 1500}, Color4F(1, 0, 0, 0.5f));
        scene->addChild(paint);
        return scene;
    });
    ASSERT_NE(shot, nullptr);
    auto expected = [](int x, int y) -> Rgba {
        int designY = 1703 - y;
        bool inside = x >= 100 && x < 700 && designY >= 200 && designY < 1500;
        return inside ? Rgba{128, 0, 127, 255} : Rgba{0, 0, 255, 255};
    };
    EXPECT_EQ(mismatches(shot, expected, 3), 0);
    shot->release();
}
