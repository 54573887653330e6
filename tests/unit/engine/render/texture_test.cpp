// Pictures and the texture cache: decoding from files and memory, sharing, re-reading on removal.
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "RenderTestSupport.h"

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
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}})
        EXPECT_EQ(fromFile->getPixelRGBA(x, y), fromBytes->getPixelRGBA(x, y));
    EXPECT_EQ(fromFile->getPixelRGBA(0, 0), 0xFF0000FFu);

    testsupport::LogCapture logs;
    Image* junk = new Image();
    const uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(junk->initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(junk->initWithImageData(nullptr, 0));
    EXPECT_EQ(logs.lines().size(), 2u);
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
    Sprite* keeper = Sprite::createWithTexture(first);

    std::filesystem::copy_file(fixture("blue.png"), path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(cache.addImage(path), first);
    cache.removeTextureForKey(path);
    Texture2D* second = cache.addImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Sprite* fresh = Sprite::createWithTexture(second);
    fresh->setAnchorPoint({0, 0});
    Image* drawn = drawToImage(fresh, 4, 4);
    EXPECT_TRUE(near(rgbaAt(drawn, 2, 2), {0, 0, 255, 255}));
    drawn->release();
    // The sprite made before still holds the old picture.
    EXPECT_EQ(keeper->getTexture(), first);
}

TEST_F(TextureTest, TexturesSurviveRenderersComingAndGoing) {
    Sprite* sprite = Sprite::create(fixture("red.png"));
    sprite->setAnchorPoint({0, 0});
    for (int round = 0; round < 3; ++round) {
        Image* image = drawToImage(sprite, 4, 4);
        EXPECT_TRUE(near(rgbaAt(image, 1, 1), {255, 0, 0, 255})) << round;
        image->release();
    }
}

TEST_F(TextureTest, FilePicturesLetTheirPixelsGoAfterTheUploadAndReadThemAgain) {
    // Of several colours: a picture of one colour is drawn as a plain fill, never uploaded.
    Sprite* fromFile = Sprite::create(fixture("quadrants.png"));
    ASSERT_NE(fromFile, nullptr);
    Texture2D* texture = fromFile->getTexture();
    EXPECT_TRUE(texture->hasPixelsInMemory());
    fromFile->setAnchorPoint({0, 0});
    Image* first = drawToImage(fromFile, 40, 20);
    EXPECT_FALSE(texture->hasPixelsInMemory());  // the renderer holds them now
    // Another renderer: the file is read again and the picture is the same.
    Image* second = drawToImage(fromFile, 40, 20);
    EXPECT_TRUE(near(rgbaAt(first, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(second, 5, 5), {255, 0, 0, 255}));
    // Pixels changed by code stay in memory: no file holds them.
    SDL_Surface* pixels = texture->getSurface();
    ASSERT_NE(pixels, nullptr);
    texture->markPixelsChanged();
    Image* third = drawToImage(fromFile, 40, 20);
    EXPECT_TRUE(texture->hasPixelsInMemory());
    // A picture made in memory keeps its pixels too.
    Image* decoded = new Image();
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fixture("blue.png"));
    ASSERT_TRUE(decoded->initWithImageData(bytes.data(), bytes.size()));
    Texture2D* inMemory = TextureCache::getInstance().addImage(decoded, "blue-in-memory");
    Sprite* memorySprite = Sprite::createWithTexture(inMemory);
    memorySprite->setAnchorPoint({0, 0});
    Image* fourth = drawToImage(memorySprite, 4, 4);
    EXPECT_TRUE(inMemory->hasPixelsInMemory());
    EXPECT_TRUE(near(rgbaAt(fourth, 1, 1), {0, 0, 255, 255}));
    for (Image* i : {first, second, third, fourth, decoded}) i->release();
}

TEST_F(TextureTest, UnusedPicturesLeaveTheCacheUsedOnesStay) {
    auto& cache = TextureCache::getInstance();
    Sprite* shown = Sprite::create(fixture("red.png"));
    shown->retain();
    ASSERT_NE(cache.addImage(fixture("blue.png")), nullptr);  // loaded, shown by nothing
    ASSERT_EQ(cache.getTextureCount(), 2u);
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey(fixture("red.png")), shown->getTexture());
    EXPECT_EQ(cache.getTextureForKey(fixture("blue.png")), nullptr);
    shown->release();
}
