// What a real run of the Application loop lets go when one scene replaces another, and the
// allocator setting that keeps freed pictures from staying resident.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Font.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/Harness.h"

using namespace engine;

namespace {
std::string fixture(const std::string& name) { return std::string(PELTO_FIXTURES) + "/render/" + name; }

// Shows red.png for a few drawn frames, then a scene showing only blue.png, and notes what the
// texture cache holds once the second scene runs.
class TwoScenesApp : public Application {
public:
    bool redCachedAfterSwitch = true;
    bool blueCachedAfterSwitch = false;
    bool secondSceneRan = false;
    bool firstFontOpen = false;
    bool firstFontClosedAfterSwitch = false;

    bool applicationDidFinishLaunching() override {
        Scene* first = Scene::create();
        first->addChild(Sprite::create(fixture("red.png")));
        // A size no other scene uses: only this label holds the font and its drawn lines.
        first->addChild(Label::create("only here", 37));
        m_firstFont = Font::get(Label::getDefaultFontFile(), 37);
        firstFontOpen = !m_firstFont.expired();
        first->schedule([this](float) {
            if (++m_firstFrames == 3) Director::getInstance()->replaceScene(makeSecond());
        }, "switch");
        Director::getInstance()->runWithScene(first);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int m_firstFrames = 0;
    std::weak_ptr<Font> m_firstFont;

    Scene* makeSecond() {
        Scene* second = Scene::create();
        second->addChild(Sprite::create(fixture("blue.png")));
        second->schedule([this](float) {
            // The first update of this scene runs after the frame that switched to it.
            TextureCache& cache = TextureCache::getInstance();
            redCachedAfterSwitch = cache.getTextureForKey(fixture("red.png")) != nullptr;
            blueCachedAfterSwitch = cache.getTextureForKey(fixture("blue.png")) != nullptr;
            firstFontClosedAfterSwitch = m_firstFont.expired();
            secondSceneRan = true;
        }, "look");
        return second;
    }
};

class IdleApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

TEST(SceneSwitch, PicturesOnlyTheOldSceneShowedLeaveTheCache) {
    testsupport::Harness harness;
    TextureCache::getInstance().removeAllTextures();
    TwoScenesApp app;
    RunOptions options;
    options.headless = true;
    options.drawEveryFrame = true;  // the pictures reach the renderer, as in a window
    options.frames = 8;
    ASSERT_EQ(app.run(options), 0);
    ASSERT_TRUE(app.secondSceneRan);
    EXPECT_FALSE(app.redCachedAfterSwitch);
    EXPECT_TRUE(app.blueCachedAfterSwitch);
    ASSERT_TRUE(app.firstFontOpen);
    EXPECT_TRUE(app.firstFontClosedAfterSwitch);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PELTO_OWN_MALLOC 1  // a sanitizer's allocator replaces glibc's: nothing to look at
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PELTO_OWN_MALLOC 1
#endif
#endif

#if defined(M_MMAP_THRESHOLD) && !defined(PELTO_OWN_MALLOC)
// Left to itself glibc raises its mmap threshold to the size of a large block once it is freed,
// after which blocks below that size come from the heap. A run keeps it fixed.
TEST(SceneSwitch, LargeBlocksKeepTheirOwnMappingsAfterALargerOneIsFreed) {
    testsupport::Harness harness;
    IdleApp app;
    RunOptions options;
    options.headless = true;
    options.frames = 1;
    ASSERT_EQ(app.run(options), 0);
    void* picture = std::malloc(8 << 20);  // a decoded full-screen picture, mapped on its own
    ASSERT_NE(picture, nullptr);
    static_cast<volatile char*>(picture)[0] = 1;
    std::free(picture);
    size_t mappedBefore = mallinfo2().hblkhd;
    void* smaller = std::malloc(1 << 20);
    ASSERT_NE(smaller, nullptr);
    static_cast<volatile char*>(smaller)[0] = 1;
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + (1 << 20));
    std::free(smaller);
}
#endif
