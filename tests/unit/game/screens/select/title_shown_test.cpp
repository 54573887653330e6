// "title shown" tells that the title is on screen: it comes after the title's first frame has been
// drawn, not when the scene is built.
#include <SDL.h>

#include "SelectFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "screens/TitleScene.h"

namespace {

using selecttest::SelectTest;

class TitleShownTest : public SelectTest {};

TEST_F(TitleShownTest, IsSaidOnceTheFirstFrameOfTheTitleHasBeenDrawn) {
    engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 480, 852, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(sdl, nullptr);
    {
        engine::Renderer renderer(sdl);
        engine::Director::getInstance()->setRenderer(&renderer);
        m_harness.runScene(TitleScene::createScene());
        uint64_t drawnAtStart = renderer.getScenesRendered();
        EXPECT_FALSE(m_log.contains("title shown")) << "said before anything was drawn";
        // Said in the frame after the first one that drew the running title, and only once.
        for (int frame = 0; frame < 5 && !m_log.contains("title shown"); ++frame) m_harness.advanceFrames(1);
        EXPECT_EQ(m_log.count("title shown"), 1u);
        EXPECT_GT(renderer.getScenesRendered(), drawnAtStart);
        m_harness.advanceFrames(5);
        EXPECT_EQ(m_log.count("title shown"), 1u);
        engine::Director::getInstance()->setRenderer(nullptr);
        m_harness.runScene(engine::Scene::create());
        m_harness.advanceFrames(1);
    }
    SDL_DestroyRenderer(sdl);
}

TEST_F(TitleShownTest, IsSaidAfterTheFirstFrameWhenNothingDraws) {
    m_harness.runScene(TitleScene::createScene());
    EXPECT_FALSE(m_log.contains("title shown"));
    m_harness.advanceFrames(3);
    EXPECT_EQ(m_log.count("title shown"), 1u);
}

}  // namespace
