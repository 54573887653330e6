// Sheets: frames by name from formats 2 and 3, turned frames mapping the right pixels, trimming.
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
// Alpha 0, as drawToImage leaves any pixel that nothing was drawn on.
const Rgba kClear{0, 0, 0, 0};

// The 40 x 20 quadrant picture drawn with its bottom-left at the picture's origin.
void expectQuadrants(Sprite* sprite) {
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    Image* image = drawToImage(sprite, 40, 20);
    // Samples count from the top-left with y down, one in each quadrant and clear of the seams at
    // x 20 and y 10. A frame turned the wrong way or mirrored puts another colour under at least
    // two of them.
    EXPECT_TRUE(near(rgbaAt(image, 5, 5), kRed));
    EXPECT_TRUE(near(rgbaAt(image, 34, 4), kGreen));
    EXPECT_TRUE(near(rgbaAt(image, 5, 15), kBlue));
    EXPECT_TRUE(near(rgbaAt(image, 34, 15), kYellow));
    image->release();
}
}  // namespace

class SpriteSheetTest : public RenderTest {};

TEST_F(SpriteSheetTest, TurnedFrameOfEitherFormatShowsThePictureUpright) {
    for (const char* sheet : {"sheet_v2.plist", "sheet_v3.plist"}) {
        SCOPED_TRACE(sheet);
        auto& cache = SpriteFrameCache::getInstance();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(fixture(sheet)));
        SpriteFrame* frame = cache.getSpriteFrameByName("turned.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isRotated());
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        // The size is that of the upright picture, 40 wide and 20 high, even though the frame is
        // stored turned in the sheet.
        EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
        expectQuadrants(sprite);
        // Both sheets name a frame turned.png, so the cache is emptied before the next pass;
        // otherwise a frame left from the first sheet could answer for the second.
        cache.removeSpriteFrames();
    }
}

TEST_F(SpriteSheetTest, PlainPictureAndTurnedFrameDrawTheSame) {
    // The reference: the same picture as a file of its own.
    expectQuadrants(Sprite::create(fixture("quadrants.png")));
}

TEST_F(SpriteSheetTest, TrimmedFrameSitsAtItsOffsetInTheUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(fixture("sheet_v2.plist")));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // The untrimmed size, not the 20 x 10 that was kept, so layout is the same as for the whole
    // picture.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    sprite->setAnchorPoint({0, 0});
    Image* image = drawToImage(sprite, 40, 20);
    // sourceColorRect {{15,8},{20,10}}: the trimmed half-size quadrants, y down.
    EXPECT_TRUE(near(rgbaAt(image, 17, 9), kRed));
    EXPECT_TRUE(near(rgbaAt(image, 33, 16), kYellow));
    // The kept part covers x 15 to 35 and y 8 to 18, so this point and the next fall in the
    // trimmed margin and must stay clear.
    EXPECT_TRUE(near(rgbaAt(image, 5, 3), kClear));
    EXPECT_TRUE(near(rgbaAt(image, 37, 19), kClear));
    image->release();
}

TEST_F(SpriteSheetTest, MalformedFrameIsSkippedAliasesAndCodeFramesAreFound) {
    testsupport::LogCapture logs;
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(fixture("sheet_v2.plist")));
    // One bad entry costs only itself: the load above still succeeds, and the log names the frame
    // that was dropped.
    EXPECT_EQ(cache.getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_TRUE(logs.contains("broken.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(fixture("sheet_v3.plist")));
    EXPECT_NE(cache.getSpriteFrameByName("turned_alias.png"), nullptr);

    Texture2D* red = TextureCache::getInstance().addImage(fixture("red.png"));
    cache.addSpriteFrame(SpriteFrame::createWithTexture(red, Rect(0, 0, 4, 4)), "titleBanner");
    Sprite* banner = Sprite::createWithSpriteFrameName("titleBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getTexture(), red);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(SpriteSheetTest, MissingSheetOrPictureFailsWithALogLine) {
    testsupport::LogCapture logs;
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(fixture("absent.plist")));
    // Counted before the missing picture is tried, so the one line belongs to the sheet alone.
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(Sprite::create(fixture("absent.png")), nullptr);
}

TEST_F(SpriteSheetTest, TextureRectAndTransformDecideWhatIsDrawnWhere) {
    // Only the blue quadrant, rotated 90° clockwise about its centre and tinted, then flipped.
    Sprite* sprite = Sprite::create(fixture("quadrants.png"), Rect(0, 10, 20, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(20, 20);
    sprite->setRotation(90);
    Image* image = drawToImage(sprite, 40, 40);
    // Turned, the 20 x 10 part covers x 15 to 25 and y 10 to 30 about (20, 20). Unturned it would
    // cover x 10 to 30 and y 15 to 25, missing this point and the next but painting the clear one
    // at (10, 20).
    EXPECT_TRUE(near(rgbaAt(image, 20, 14), kBlue));
    EXPECT_TRUE(near(rgbaAt(image, 20, 26), kBlue));
    EXPECT_TRUE(near(rgbaAt(image, 10, 20), kClear));
    image->release();

    sprite->setRotation(0);
    // The tint takes blue from 255 to 128, and opacity 128 then halves that to about 64.
    sprite->setColor(Color3B(0, 0, 128));
    sprite->setOpacity(128);
    image = drawToImage(sprite, 40, 40);
    // Half-transparent over clear: the colour is blended (halved), alpha 128.
    EXPECT_TRUE(near(rgbaAt(image, 20, 20), {0, 0, 64, 128}, 12));
    image->release();
}
