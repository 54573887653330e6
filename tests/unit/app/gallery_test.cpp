// The gallery drawn headless: every labelled cell shows something, and the swollen puffer fish is
// clearly bigger than the normal one. Set PELTO_GALLERY_SHOT=file.png to keep the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "../../../app/Gallery.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "state/GameManager.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// These must match the label texts of the gallery scene character for character, since the test
// looks the cells up by them.
const char* const kExpectedLabels[] = {
    "Player", "Arrow (fly)", "Arrow (star)", "Wall", "Wall (moving)", "Girl (wait)", "Girl (hit)",
    "Girl + Kareshi", "Obstacle H1", "Obstacle H2", "Box Orange", "Box Apple", "Box Grape", "Box opening",
    "Switch", "Switch (limit 2)", "Gear (5 s a turn)", "Star (wait)", "Star (out)", "Bomb",
    "Bomb + blast", "Fire", "Fire (left wall)", "Fugu", "Fugu (swollen)"};

// Pixels of the cell above its label that are not the cell's own colour.
int inkAbove(const Image* shot, const Label* label) {
    // The label's position is used as a scene position, which holds for labels that are direct
    // children of the scene. The window is 180 wide and 240 high and every second pixel is read
    // both ways, so the result is at most 90 * 120 = 10800.
    const Vec2 at = label->getPosition();
    int ink = 0;
    for (int y = int(at.y) + 30; y < int(at.y) + 270; y += 2) {
        for (int x = int(at.x) - 90; x < int(at.x) + 90; x += 2) {
            // Scene y counts up from the bottom and image rows count down from the top: y 0 is row
            // 1703.
            const uint32_t p = shot->getPixelRGBA(x, 1704 - 1 - y);
            const int r = int(p >> 24), g = int((p >> 16) & 255), b = int((p >> 8) & 255);
            // The distance to the cell colour (255, 246, 230) is summed over the channels. Pure
            // white gives 0 + 9 + 25 = 34 and does not count as ink; black gives 731 and does.
            ink += std::abs(r - 255) + std::abs(g - 246) + std::abs(b - 230) > 60 ? 1 : 0;
        }
    }
    return ink;
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FileUtils is shared by the whole process, so the old path is kept for TearDown to put
        // back.
        m_oldData = FileUtils::getInstance().getWritablePath();
        FileUtils::getInstance().setWritablePath(m_data.path());
        GameManager::sharedGameManager()->resetForTests();
        AudioEngine::useSilentBackend();
    }
    void TearDown() override {
        // The renderer is a local of the test body and is already gone here, so the Director must
        // let go of it before anything else runs.
        Director::getInstance()->setRenderer(nullptr);
        // Sheets the layouts loaded would otherwise outlive the test (and show as leaks).
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        AudioEngine::end();
        GameManager::sharedGameManager()->resetForTests();
        FileUtils::getInstance().setWritablePath(m_oldData);
    }
    testsupport::TempDir m_data;
    std::string m_oldData;
    testsupport::Harness harness;
};

TEST_F(GalleryTest, EveryKindIsDrawnInItsLabelledCellAndTheSwollenFishIsBigger) {
    // Declared before the renderer and so destroyed after it, as the renderer draws through this
    // window's SDL renderer.
    std::unique_ptr<Window> window = Window::create(true, "gallery");
    ASSERT_NE(window, nullptr);
    Renderer renderer(window->getSDLRenderer());
    Director::getInstance()->setRenderer(&renderer);
    Scene* scene = createGalleryScene();
    ASSERT_NE(scene, nullptr);
    harness.runScene(scene);
    harness.advanceSeconds(1.25);  // the swollen fish has puffed up (1 s)
    const char* keep = std::getenv("PELTO_GALLERY_SHOT");
    // Without the variable the picture lands in the temporary folder and disappears with it.
    const std::string path = keep ? keep : m_data.path() + "/gallery.png";
    ASSERT_TRUE(window->saveScreenshot(path));

    Image* shot = new Image();
    ASSERT_TRUE(shot->initWithImageFile(path));
    std::map<std::string, const Label*> labels;
    // Children that are not labels are skipped, and of two labels with the same text the later one
    // is kept.
    for (Node* child : scene->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) labels[label->getString()] = label;
    std::map<std::string, int> ink;
    for (const char* name : kExpectedLabels) {
        // This has to stop the test first: the lookup below would insert a null label for an
        // unknown name and inkAbove would dereference it.
        ASSERT_TRUE(labels.count(name)) << name;
        ink[name] = inkAbove(shot, labels[name]);
        EXPECT_GT(ink[name], 150) << name << " looks empty";
    }
    // Ink grows with the area, so a fish 1.5 times as large in both directions already gives about
    // 2.25 times the ink.
    EXPECT_GT(ink["Fugu (swollen)"], 2 * ink["Fugu"]);
    shot->release();
}

}  // namespace
