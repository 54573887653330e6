// Pictures and the texture cache: decoding from files and memory, sharing, re-reading on removal.
#include <filesystem>

#include "RenderTestSupport.h"
#include "core/FileUtils.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

using namespace engine;
using namespace rendertest;

class TextureTest : public RenderTest {};

TEST_F(TextureTest, DecodesFromFileAndFromMemoryAlike) {
    Image* fromFile = new Image();
    ASSERT_TRUE(fromFile->initWithImageFile(fixture("quadrants.png")));
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fixture("quadrants.png"));
    Image* fromBytes = new Image();
    ASSERT_TRUE(fromBytes->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(fromBytes->getWidth(), 40);
    EXPECT_EQ(fromBytes->getHeight(), 20);
    // The four corners of the 40 by 20 picture, so a flipped or cut decode in one of the two paths
    // would show.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}})
        EXPECT_EQ(fromFile->getPixelRGBA(x, y), fromBytes->getPixelRGBA(x, y));
    EXPECT_EQ(fromFile->getPixelRGBA(0, 0), 0xFF0000FFu);

    // Capturing starts only here, so the two lines expected below belong to the two failed
    // decodes, one each.
    testsupport::LogCapture logs;
    Image* junk = new Image();
    const uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(junk->initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(junk->initWithImageData(nullptr, 0));
    EXPECT_EQ(logs.lines().size(), 2u);
    // Each `new` left a reference that has to be given back, also for the image that failed to
    // decode.
    for (Image* i : {fromFile, fromBytes, junk}) i->release();
}

TEST_F(TextureTest, CacheSharesByPathAndRereadsARewrittenFileAfterRemoval) {
    testsupport::TempDir dir;
    std::string path = dir.path() + "/picture.png";
    std::filesystem::copy_file(fixture("red.png"), path);
    auto& cache = TextureCache::getInstance();
    Texture2D* first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(path), first);
    // This sprite keeps the first texture alive after the cache drops it. Its address therefore
    // cannot be reused, which makes the later comparison of `second` with `first` meaningful.
    Sprite* keeper = Sprite::createWithTexture(first);

    std::filesystem::copy_file(fixture("blue.png"), path, std::filesystem::copy_options::overwrite_existing);
    // The file is blue by now, but the cache answers by path and does not notice the change until
    // the key is removed.
    EXPECT_EQ(cache.addImage(path), first);
    cache.removeTextureForKey(path);
    Texture2D* second = cache.addImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Sprite* fresh = Sprite::createWithTexture(second);
    fresh->setAnchorPoint({0, 0});
    Image* drawn = drawToImage(fresh, 4, 4);
    // Blue proves that the file was read again; a new texture object alone would not.
    EXPECT_TRUE(near(rgbaAt(drawn, 2, 2), {0, 0, 255, 255}));
    drawn->release();
    // The sprite made before still holds the old picture.
    EXPECT_EQ(keeper->getTexture(), first);
}

TEST_F(TextureTest, TexturesSurviveRenderersComingAndGoing) {
    Sprite* sprite = Sprite::create(fixture("red.png"));
    sprite->setAnchorPoint({0, 0});
    // One sprite is drawn three times; a texture that was lost with the first drawing would fail
    // from round 1 on.
    for (int round = 0; round < 3; ++round) {
        Image* image = drawToImage(sprite, 4, 4);
        EXPECT_TRUE(near(rgbaAt(image, 1, 1), {255, 0, 0, 255})) << round;
        image->release();
    }
}
