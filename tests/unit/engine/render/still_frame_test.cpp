// Frames that change nothing keep the picture shown: the Director draws only after something
// visible changed. A change no setter marked would leave stale pixels on screen, so every kind
// of change must make the next frame draw, and a still scene must draw nothing.
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Layout.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
// A node that draws a colour of its own which it changes without telling anyone: the kind of
// fault the still-frame check exists to find.
class QuietBox : public Node {
public:
    static QuietBox* create() { return createWithInit<QuietBox>(); }
    void setShadeQuietly(uint8_t shade) { m_shade = shade; }
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({100, 0}), transform.apply({100, 100}),
                           transform.apply({0, 100})};
        renderer.drawPolygon(corners, 4, Color4B(m_shade, 0, 0, 255));
    }

private:
    uint8_t m_shade = 10;
};

class StillFrameTest : public RenderTest {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 1704, 32, SDL_PIXELFORMAT_ARGB8888);
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        m_renderer = std::make_unique<Renderer>(m_sdl);
        Director::getInstance()->setRenderer(m_renderer.get());
        buildScene();
        harness.runScene(m_scene);
    }
    void TearDown() override {
        Director::getInstance()->setStillFrameCheck(false);
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(nullptr);
        RenderTest::TearDown();
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
    }
    void buildScene() {
        m_scene = Scene::create();
        m_box = DrawNode::create();
        m_box->drawSolidRect({0, 0}, {200, 200}, Color4F(0, 0, 1, 1));
        m_scene->addChild(m_box);
        m_sprite = Sprite::createWithTexture(makeTexture());
        m_sprite->setPosition(300, 300);
        m_scene->addChild(m_sprite);
        m_label = Label::create("still", 40);
        m_label->setPosition(480, 900);
        m_scene->addChild(m_label);
        m_panel = ui::Layout::create();
        m_panel->setContentSize({100, 100});
        m_scene->addChild(m_panel);
        m_cache = DrawCacheNode::create();
        auto* tilted = Sprite::createWithTexture(makeTexture());
        tilted->setRotation(12);
        tilted->setPosition(600, 1200);
        m_cache->addChild(tilted);
        m_scene->addChild(m_cache);
        m_quiet = QuietBox::create();
        m_quiet->setPosition(700, 100);
        m_scene->addChild(m_quiet);
    }
    static Texture2D* makeTexture() {
        Image image;
        image.initWithImageFile(fixture("quadrants.png"));
        auto* texture = new Texture2D();
        texture->initWithImage(&image);
        texture->autorelease();
        return texture;
    }
    /// Runs one frame; whether it drew.
    bool frameDraws() {
        harness.advanceFrames(1);
        return Director::getInstance()->wasLastFrameDrawn();
    }
    /// Frames until one keeps the picture (a draw cache takes a frame to settle); -1 if none does.
    int framesToRest() {
        for (int i = 0; i < 5; ++i)
            if (!frameDraws()) return i;
        return -1;
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    Scene* m_scene = nullptr;
    DrawNode* m_box = nullptr;
    Sprite* m_sprite = nullptr;
    Label* m_label = nullptr;
    ui::Layout* m_panel = nullptr;
    DrawCacheNode* m_cache = nullptr;
    QuietBox* m_quiet = nullptr;
};
}  // namespace

TEST_F(StillFrameTest, AStillSceneDrawsNothingAfterItsFirstFrames) {
    ASSERT_GE(framesToRest(), 0);
    uint64_t drawn = m_renderer->getScenesRendered();
    uint64_t skipped = Director::getInstance()->getFramesSkipped();
    harness.advanceFrames(60);
    EXPECT_EQ(m_renderer->getScenesRendered(), drawn);
    EXPECT_EQ(Director::getInstance()->getFramesSkipped(), skipped + 60);
}

// Every kind of visible change draws the next frame, and only that one: the scene is still again after.
TEST_F(StillFrameTest, EachVisibleChangeDrawsTheNextFrame) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { m_sprite->setPosition(301, 300); }},
        {"turned", [&] { m_sprite->setRotation(5); }},
        {"scaled", [&] { m_sprite->setScale(1.5f); }},
        {"anchor", [&] { m_sprite->setAnchorPoint({0, 0}); }},
        {"hidden", [&] { m_quiet->setVisible(false); }},
        {"shown", [&] { m_quiet->setVisible(true); }},
        {"opacity", [&] { m_sprite->setOpacity(100); }},
        {"colour", [&] { m_sprite->setColor({255, 0, 0}); }},
        {"z order", [&] { m_sprite->setLocalZOrder(-3); }},
        {"flipped", [&] { m_sprite->setFlippedX(true); }},
        {"texture rect", [&] { m_sprite->setTextureRect(Rect(0, 0, 8, 8)); }},
        {"new texture", [&] { m_sprite->setTexture(makeTexture()); }},
        {"pixels changed", [&] { m_sprite->getTexture()->markPixelsChanged(); }},
        {"blend", [&] { m_sprite->setBlendMode(BlendMode::Additive); }},
        {"label text", [&] { m_label->setString("moved"); }},
        {"label colour", [&] { m_label->setTextColor(Color4B(0, 255, 0, 255)); }},
        {"shape added", [&] { m_box->drawDot({50, 50}, 10, Color4F(1, 1, 1, 1)); }},
        {"shapes cleared", [&] { m_box->clear(); }},
        {"background", [&] { m_panel->setBackGroundColor({0, 255, 0}); }},
        {"child added", [&] { m_scene->addChild(Sprite::createWithTexture(makeTexture())); }},
        {"child removed", [&] { m_label->removeFromParent(); }},
        {"cached child moved", [&] { m_cache->getChildren().front()->setPositionX(610); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_GE(framesToRest(), 0);
        change();
        EXPECT_TRUE(frameDraws());
        EXPECT_GE(framesToRest(), 0);
    }
}

// The switch happens at the end of the frame that asked for it; the frame after shows the new scene.
TEST_F(StillFrameTest, TheFrameAfterASceneSwitchDraws) {
    ASSERT_GE(framesToRest(), 0);
    Director::getInstance()->replaceScene(Scene::create());
    EXPECT_FALSE(frameDraws());  // the old scene, unchanged, for one more frame
    EXPECT_TRUE(frameDraws());
    EXPECT_FALSE(frameDraws());
}

TEST_F(StillFrameTest, SettersThatKeepTheValueChangeNothing) {
    ASSERT_GE(framesToRest(), 0);
    m_sprite->setPosition(m_sprite->getPosition());
    m_sprite->setScale(m_sprite->getScale());
    m_sprite->setOpacity(m_sprite->getOpacity());
    m_sprite->setVisible(true);
    m_label->setString("still");
    m_box->getParent();  // reading changes nothing either
    EXPECT_FALSE(frameDraws());
}

// What cannot show draws nothing: a hidden node's animation, a scene being built off screen.
TEST_F(StillFrameTest, ChangesThatCannotShowDrawNothing) {
    m_sprite->setVisible(false);
    m_sprite->runAction(MoveBy::create(0.5f, {100, 0}));
    Sprite* loose = Sprite::createWithTexture(makeTexture());
    loose->retain();
    ASSERT_GE(framesToRest(), 0);
    int drawn = 0;
    for (int i = 0; i < 10; ++i) {
        loose->setPositionX(static_cast<float>(i));
        drawn += frameDraws() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 0);
    m_sprite->setVisible(true);  // shown again, where the move took it
    EXPECT_TRUE(frameDraws());
    loose->release();
}

TEST_F(StillFrameTest, RunningActionsAndParticlesDrawEveryFrame) {
    ASSERT_GE(framesToRest(), 0);
    m_sprite->runAction(MoveBy::create(0.5f, {100, 0}));
    int drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += frameDraws() ? 1 : 0;
    EXPECT_EQ(drawn, 30);
    EXPECT_GE(framesToRest(), 0);  // the move is over

    ParticleSystem* sparks = ParticleSystem::create(fixture("sparks_embedded.plist"));
    ASSERT_NE(sparks, nullptr);
    m_scene->addChild(sparks);
    harness.advanceFrames(10);
    drawn = 0;
    for (int i = 0; i < 20; ++i) drawn += frameDraws() ? 1 : 0;
    EXPECT_EQ(drawn, 20);
}

TEST_F(StillFrameTest, TheCheckFindsAChangeNothingMarked) {
    ASSERT_GE(framesToRest(), 0);
    // Without the check the quiet change stays off screen: the fault it guards against.
    m_quiet->setShadeQuietly(200);
    EXPECT_FALSE(frameDraws());

    Director::getInstance()->setStillFrameCheck(true);
    ASSERT_GE(framesToRest(), 0);
    EXPECT_EQ(Director::getInstance()->getStillFrameMisses(), 0u);
    testsupport::LogCapture log;
    m_quiet->setShadeQuietly(90);
    EXPECT_TRUE(frameDraws());
    EXPECT_EQ(Director::getInstance()->getStillFrameMisses(), 1u);
    EXPECT_TRUE(log.contains("still frame check"));
    EXPECT_FALSE(frameDraws());  // drawn once, then still again
}

TEST_F(StillFrameTest, SkippingOffDrawsEveryFrame) {
    Director::getInstance()->setSkipStillFrames(false);
    int drawn = 0;
    for (int i = 0; i < 10; ++i) drawn += frameDraws() ? 1 : 0;
    Director::getInstance()->setSkipStillFrames(true);
    EXPECT_EQ(drawn, 10);
}

namespace {
// A still picture with a part that moves for its first 20 frames.
class StillApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        DrawNode* paint = DrawNode::create();
        paint->drawSolidRect({0, 0}, {960, 1704}, Color4F(0, 0, 1, 1));
        scene->addChild(paint);
        DrawNode* mover = DrawNode::create();
        mover->drawSolidRect({0, 0}, {100, 100}, Color4F(1, 1, 0, 1));
        mover->runAction(MoveBy::create(20 / 60.0f, {200, 0}));
        scene->addChild(mover);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

// The whole loop: frames while something moves are drawn and shown, the still ones are not.
TEST(StillFrameRun, OnlyFramesThatChangeAreDrawnAndShown) {
    testsupport::Harness harness;
    StillApp app;
    RunOptions options;
    options.headless = true;
    options.frames = 120;
    options.profile = true;
    ASSERT_EQ(app.run(options), 0);
    const FrameProfile& p = app.getFrameProfile();
    EXPECT_EQ(p.getFrameCount(), 120u);
    // The move takes 20 frames (and its last step one more); the rest keep the picture.
    EXPECT_GE(p.getSkippedCount(), 95u);
    EXPECT_LE(p.getSkippedCount(), 100u);
    ASSERT_EQ(p.sceneSummaries().size(), 1u);
    EXPECT_NE(p.sceneSummaries()[0].find("profile: Scene frames 120, skipped "), std::string::npos);
}
