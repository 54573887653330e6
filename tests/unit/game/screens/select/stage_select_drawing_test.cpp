// The stage select's cells are drawn through draw caches: what the player sees must match what
// drawing every cell directly gives, when still, while a cell is pressed and after a page turn.
#include "SelectFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PageView.h"
#include "screens/StageSelectScene.h"

namespace {

using selecttest::SelectTest;

class StageSelectDrawingTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        m_window = engine::Window::create(true, "test");
        ASSERT_NE(m_window, nullptr);
        m_renderer = std::make_unique<engine::Renderer>(m_window->getSDLRenderer());
    }
    void TearDown() override {
        engine::DrawCacheNode::setCachingEnabled(true);
        SelectTest::TearDown();
        m_renderer.reset();
        m_window.reset();
    }

    /// The running scene drawn `times` times (a cache shows its picture from the second frame
    /// on), read back as ARGB pixels.
    std::vector<uint32_t> draw(bool cached, int times = 3) {
        engine::DrawCacheNode::setCachingEnabled(cached);
        for (int i = 0; i < times; ++i)
            m_renderer->renderScene(engine::Director::getInstance()->getRunningScene());
        engine::Size size = m_window->getPixelSize();
        std::vector<uint32_t> pixels(static_cast<size_t>(size.width * size.height));
        SDL_RenderReadPixels(m_window->getSDLRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             static_cast<int>(size.width) * 4);
        return pixels;
    }
    /// Pixels where some channel differs by more than `tolerance`.
    static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance = 6) {
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                int d = std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255));
                if (d > tolerance) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
    /// The caches of the cells on a page.
    static std::vector<engine::DrawCacheNode*> cells(StageSelectScene* select, int page) {
        std::vector<engine::DrawCacheNode*> out;
        for (engine::Node* cell : select->getPageView()->getPage(page)->getChildren())
            if (auto* cache = dynamic_cast<engine::DrawCacheNode*>(cell)) out.push_back(cache);
        return out;
    }
    static int cachedCount(const std::vector<engine::DrawCacheNode*>& caches) {
        int n = 0;
        for (engine::DrawCacheNode* c : caches)
            n += c->wasLastFrameCached() ? 1 : 0;
        return n;
    }
    /// Compares the cached and the direct drawing of the scene as it stands.
    void expectSameAsDirect(const std::vector<engine::DrawCacheNode*>& caches) {
        std::vector<uint32_t> direct = draw(false);
        std::vector<uint32_t> cached = draw(true);
        EXPECT_EQ(cachedCount(caches), static_cast<int>(caches.size()));
        EXPECT_EQ(differing(direct, cached), 0);
    }
    static engine::Node* buttonOf(engine::DrawCacheNode* cell) { return cell->getChildByName("btn_S"); }

    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
};

TEST_F(StageSelectDrawingTest, StillCellsLookAsWhenDrawnDirectly) {
    for (int s = 1; s <= 5; ++s)
        game()->userStages[s].id = s;
    StageSelectScene* select = open<StageSelectScene>(StageSelectScene::createScene(), 120);
    ASSERT_NE(select, nullptr);
    std::vector<engine::DrawCacheNode*> caches = cells(select, 0);
    ASSERT_EQ(caches.size(), 16u);
    expectSameAsDirect(caches);
    // Held still, a cell's picture is drawn once, not every frame.
    uint64_t redraws = caches[0]->getPictureRedraws();
    draw(true, 10);
    EXPECT_EQ(caches[0]->getPictureRedraws(), redraws);
}

TEST_F(StageSelectDrawingTest, APressedCellIsDrawnAgainPressedAndAgainReleased) {
    StageSelectScene* select = open<StageSelectScene>(StageSelectScene::createScene(), 120);
    ASSERT_NE(select, nullptr);
    std::vector<engine::DrawCacheNode*> caches = cells(select, 0);
    ASSERT_EQ(caches.size(), 16u);
    draw(true);
    std::vector<uint32_t> released = draw(true);
    uint64_t before = caches[1]->getPictureRedraws();
    m_harness.touchDown(centreOf(buttonOf(caches[1])));
    m_harness.advanceFrames(1);
    std::vector<uint32_t> pressed = draw(true);
    EXPECT_GT(caches[1]->getPictureRedraws(), before);
    EXPECT_GT(differing(released, pressed), 1000);  // half see-through and 10 lower
    expectSameAsDirect(caches);
    m_harness.touchMove(centreOf(buttonOf(caches[1])) + engine::Vec2(0, 300));
    m_harness.touchUp(centreOf(buttonOf(caches[1])) + engine::Vec2(0, 300));
    m_harness.advanceFrames(1);
    expectSameAsDirect(caches);
    EXPECT_EQ(differing(released, draw(true)), 0);
}

TEST_F(StageSelectDrawingTest, TheSecondPageLooksAsDrawnDirectlyAfterATurn) {
    table(sqliteDAO::kTiled)->deleteBySentence("id > 32");
    game()->editMaster().areaUnlocks.clear();
    game()->editMaster().areaUnlocks[1].clearCount = 0;
    game()->editMaster().areaUnlocks[2].clearCount = 0;
    game()->userStages[1].id = 1;
    game()->setPageNumber(0);
    StageSelectScene* select = open<StageSelectScene>(StageSelectScene::createScene(), 120);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->getPageCount(), 2);
    draw(true);
    // Turning the page moves every cell: each frame of the turn is drawn, cached or not.
    engine::Node* next = select->getStagePanel()->getChildByName("Stage_BG")->getChildByName("btn_next");
    m_harness.tap(centreOf(next));
    for (int i = 0; i < 40; ++i) {
        m_harness.advanceFrames(1);
        draw(true, 1);
    }
    ASSERT_EQ(select->getPageView()->getCurrentPageIndex(), 1);
    expectSameAsDirect(cells(select, 1));
}

}  // namespace
