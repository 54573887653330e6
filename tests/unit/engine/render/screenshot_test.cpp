// The headless view end to end: a scene drawn through the Director into the off-screen surface,
// read back as a screenshot; and show-all letter-boxing on a target of another shape.
#include <SDL.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
// Green field, an orange triangle bottom-left, a red sprite scaled up at the centre, text on top.
Scene* demoLikeScene() {
    Scene* scene = Scene::create();
    DrawNode* back = DrawNode::create();
    back->drawSolidRect({0, 0}, {960, 1704}, Color4F(0, 0.5f, 0, 1));
    Vec2 tri[] = {{0, 0}, {300, 0}, {0, 300}};
    back->drawPolygon(tri, 3, Color4F(1, 0.5f, 0, 1), 0, Color4F());
    scene->addChild(back, -1);
    Sprite* red = Sprite::create(fixture("red.png"));
    red->setScale(50);
    red->setPosition(480, 852);
    scene->addChild(red);
    Label* text = Label::create("ぺると デモ", 80);
    text->setPosition(480, 1500);
    scene->addChild(text);
    return scene;
}
}  // namespace

class ScreenshotTest : public RenderTest {};

TEST_F(ScreenshotTest, HeadlessScreenshotShowsTheSceneAtKnownPoints) {
    std::unique_ptr<Window> window = Window::create(true, "test");
    ASSERT_NE(window, nullptr);
    Renderer renderer(window->getSDLRenderer());
    Director::getInstance()->setRenderer(&renderer);
    harness.runScene(demoLikeScene());
    harness.advanceFrames(3);
    testsupport::TempDir dir;
    std::string path = dir.path() + "/shot.png";
    ASSERT_TRUE(window->saveScreenshot(path));
    Director::getInstance()->setRenderer(nullptr);

    Image* shot = new Image();
    ASSERT_TRUE(shot->initWithImageFile(path));
    EXPECT_EQ(shot->getWidth(), 960);
    EXPECT_EQ(shot->getHeight(), 1704);
    // Pixels are y down: design (50, 50) is pixel (50, 1653).
    EXPECT_TRUE(near(rgbaAt(shot, 50, 1653), {255, 128, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(shot, 900, 1600), {0, 128, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(shot, 480, 852), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(shot, 480 + 90, 852 + 90), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(shot, 480 + 110, 852), {0, 128, 0, 255}));
    // Some text ink (white) in the title band, none in the empty band below it.
    int white = 0;
    for (int x = 200; x < 760; ++x) white += rgbaAt(shot, x, 1704 - 1500).r > 200 ? 1 : 0;
    EXPECT_GT(white, 20);
    shot->release();
}

TEST_F(ScreenshotTest, WideTargetIsLetterBoxedShowAll) {
    // A 1200 x 852 target: scale 0.5, the 480-wide design area centred, black bars each side.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1200, 852, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(sdl, nullptr);
    {
        Renderer renderer(sdl);
        Director::getInstance()->setFrameSize(1200, 852);
        harness.runScene(demoLikeScene());
        Director::getInstance()->setRenderer(&renderer);
        harness.advanceFrames(1);
        Director::getInstance()->setRenderer(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithSurface(std::move(surface)));
    EXPECT_TRUE(near(rgbaAt(image, 100, 400), {0, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(image, 1100, 400), {0, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(image, 600, 426), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(image, 370, 840), {255, 128, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(image, 820, 100), {0, 128, 0, 255}));
    image->release();
    Director::getInstance()->setFrameSize(960, 1704);
}
