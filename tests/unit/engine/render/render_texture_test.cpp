// Off-screen pictures: saved as JPEG (no alpha) or PNG in the writable folder, callback after.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

// Draws a small node into a RenderTexture, saves it and reads the file back to check size,
// colours, alpha and when the callback runs. Each test gets its own temporary writable folder, so
// the relative names passed to saveToFile land there.
class RenderTextureTest : public RenderTest {
protected:
    void SetUp() override {
        // FileUtils is shared by the whole process, so the old path is kept and put back in
        // TearDown, while m_dir still exists.
        m_oldWritable = FileUtils::getInstance().getWritablePath();
        FileUtils::getInstance().setWritablePath(m_dir.path());
    }
    void TearDown() override {
        FileUtils::getInstance().setWritablePath(m_oldWritable);
        RenderTest::TearDown();
    }
    // A red field with a blue square in the top-left quarter, moved by `shift` like a screenshot.
    static Node* scene(float shiftY) {
        Node* root = Node::create();
        DrawNode* d = DrawNode::create();
        d->drawSolidRect({0, 0}, {120, 160}, Color4F(1, 0, 0, 1));
        d->drawSolidRect({0, 120}, {40, 160}, Color4F(0, 0, 1, 1));
        root->addChild(d);
        // With a shift of 80 the blue square moves from y 120-160 to 40-80, the top 40 rows of an
        // 80-high target, so pixel (10, 10) is blue.
        root->setPositionY(-shiftY);
        return root;
    }
    testsupport::TempDir m_dir;
    std::string m_oldWritable;
};

TEST_F(RenderTextureTest, JpegIsWrittenAtTheAskedSizeAndTheCallbackRunsNextFrame) {
    RenderTexture* rt = RenderTexture::create(120, 80);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    // Only the upper half of the 160-high field: moved down by 80.
    rt->visitNode(scene(80));
    rt->end();
    std::string written;
    ASSERT_TRUE(rt->saveToFile("screenshot.jpg", RenderTexture::ImageFormat::Jpeg, false,
                               [&](RenderTexture*, const std::string& path) { written = path; }));
    // Still empty: the callback waits for the next frame and must not run inside saveToFile. It
    // writes to a local by reference, so the frame has to be advanced within this scope.
    EXPECT_EQ(written, "");
    harness.advanceFrames(1);
    EXPECT_EQ(written, FileUtils::getInstance().getWritablePath() + "screenshot.jpg");

    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(written));
    EXPECT_EQ(image->getWidth(), 120);
    EXPECT_EQ(image->getHeight(), 80);
    // JPEG is lossy, hence the wide tolerance of 24 per channel.
    EXPECT_TRUE(near(rgbaAt(image, 10, 10), {0, 0, 255, 255}, 24));
    EXPECT_TRUE(near(rgbaAt(image, 90, 60), {255, 0, 0, 255}, 24));
    image->release();
    // Loaded again through SDL_image, so the pixel format checked is the one decoded from the
    // file, not the one Image holds.
    SDL_Surface* raw = IMG_Load(written.c_str());
    ASSERT_NE(raw, nullptr);
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(raw->format->format));
    SDL_FreeSurface(raw);
}

TEST_F(RenderTextureTest, PngKeepsAlphaUnlessAskedNotTo) {
    RenderTexture* rt = RenderTexture::create(120, 200);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(scene(0));
    rt->end();
    ASSERT_TRUE(rt->saveToFile("alpha.png", true));
    // The second save uses the same drawing, so dropping alpha is the only difference asked for
    // between the two files.
    ASSERT_TRUE(rt->saveToFile("opaque.png", false));
    Image* alpha = new Image();
    Image* opaque = new Image();
    ASSERT_TRUE(alpha->initWithImageFile(m_dir.path() + "/alpha.png"));
    ASSERT_TRUE(opaque->initWithImageFile(m_dir.path() + "/opaque.png"));
    // Above the 160-high field nothing was drawn.
    EXPECT_EQ(rgbaAt(alpha, 60, 10).a, 0);
    EXPECT_EQ(rgbaAt(opaque, 60, 10).a, 255);
    // Row 150 from the top of 200 is about y 50, inside the red field, and x 60 is right of the
    // blue square.
    EXPECT_TRUE(near(rgbaAt(alpha, 60, 150), {255, 0, 0, 255}));
    alpha->release();
    opaque->release();
}

TEST_F(RenderTextureTest, InvalidSizeOrUnwritablePlaceFails) {
    testsupport::LogCapture logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    RenderTexture* rt = RenderTexture::create(4, 4);
    bool called = false;
    EXPECT_FALSE(rt->saveToFile("no-such-folder/x.png", RenderTexture::ImageFormat::Png, true,
                                [&](RenderTexture*, const std::string&) { called = true; }));
    // A successful save calls back on the next frame, so one must pass before "not called" means
    // anything.
    harness.advanceFrames(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(logs.lines().empty());
}
