// Pictures and the texture cache: decoding from files and memory, sharing, re-reading on removal.
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

// Follows pictures from encoded bytes to drawn pixels. Images are decoded from a file or from
// memory, TextureCache hands out textures by key, sprites show them, and drawToImage renders a
// sprite into an image whose pixels the checks read. The cache is one shared instance, so the test
// that expects exactly two entries needs it to be empty when that test starts. Images and textures
// made with new are given back with release().
class TextureTest : public RenderTest {};

TEST_F(TextureTest, DecodesFromFileAndFromMemoryAlike) {
    Image* fromFile = new Image();
    ASSERT_TRUE(fromFile->initWithImageFile(fixture("quadrants.png")));
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fixture("quadrants.png"));
    Image* fromBytes = new Image();
    ASSERT_TRUE(fromBytes->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(fromBytes->getWidth(), 40);
    EXPECT_EQ(fromBytes->getHeight(), 20);
    // The corners of the 40 × 20 picture, one in each quarter, so swapped rows or columns would
    // show.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}})
        EXPECT_EQ(fromFile->getPixelRGBA(x, y), fromBytes->getPixelRGBA(x, y));
    // Opaque red is 0xFF0000FF whether packed as RGBA or ABGR, so this settles the colour, not the
    // channel order.
    EXPECT_EQ(fromFile->getPixelRGBA(0, 0), 0xFF0000FFu);

    // Capturing starts after the two good decodes, so the two lines counted below come from the
    // refused ones.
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
    // A copy in a temporary directory, because the test overwrites the file and other tests read
    // the fixture.
    std::string path = dir.path() + "/picture.png";
    std::filesystem::copy_file(fixture("red.png"), path);
    auto& cache = TextureCache::getInstance();
    Texture2D* first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(path), first);
    // As long as this sprite keeps the first texture alive, a new texture cannot get the same
    // address, so the inequality below really means another object.
    Sprite* keeper = Sprite::createWithTexture(first);

    std::filesystem::copy_file(fixture("blue.png"), path, std::filesystem::copy_options::overwrite_existing);
    // The file is blue by now, but the cache answers by path without looking at the disk again.
    EXPECT_EQ(cache.addImage(path), first);
    cache.removeTextureForKey(path);
    Texture2D* second = cache.addImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Sprite* fresh = Sprite::createWithTexture(second);
    // With the anchor at the corner the picture starts at the image's origin; centred, most of it
    // would fall outside the 4 × 4 image.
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
    // From the second round on, the texture has already served a renderer that is gone.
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
    // The red quarter is 20 × 10, so 5, 5 lies well inside it and filtering at the edges cannot
    // matter.
    EXPECT_TRUE(near(rgbaAt(first, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(second, 5, 5), {255, 0, 0, 255}));
    // Pixels changed by code stay in memory: no file holds them.
    SDL_Surface* pixels = texture->getSurface();
    // The first draw let the pixels go, yet getSurface() must still hand out a surface.
    ASSERT_NE(pixels, nullptr);
    // Nothing is altered here; the mark alone must stop the next draw from dropping the pixels.
    texture->markPixelsChanged();
    Image* third = drawToImage(fromFile, 40, 20);
    EXPECT_TRUE(texture->hasPixelsInMemory());
    // A picture made in memory keeps its pixels too.
    Image* decoded = new Image();
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fixture("blue.png"));
    ASSERT_TRUE(decoded->initWithImageData(bytes.data(), bytes.size()));
    // The key is a plain name, not a path, so there is no file to read the pixels from again.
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
    // No parent holds this sprite, so the test does; the sprite is what makes red.png count as
    // used.
    shown->retain();
    ASSERT_NE(cache.addImage(fixture("blue.png")), nullptr);  // loaded, shown by nothing
    // One entry from Sprite::create and one from addImage: both go through the same cache.
    ASSERT_EQ(cache.getTextureCount(), 2u);
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey(fixture("red.png")), shown->getTexture());
    // getTextureForKey just looks up; unlike addImage it does not load what is absent.
    EXPECT_EQ(cache.getTextureForKey(fixture("blue.png")), nullptr);
    shown->release();
}

// A software renderer's copy of a picture is ARGB8888 with each channel where it belongs, whether
// the picture was made as RGBA or in another layout, its width odd or not.
TEST_F(TextureTest, SoftwareDeviceCopiesKeepEveryChannel) {
    struct Case {
        const char* what;
        uint32_t format;
        int width;
    };
    const Case cases[] = {{"RGBA", SDL_PIXELFORMAT_RGBA32, 5},
                          {"RGBA, odd width", SDL_PIXELFORMAT_RGBA32, 3},
                          {"BGRA", SDL_PIXELFORMAT_BGRA32, 5}};
    // Declared before the renderer that draws into it and freed after it, since
    // SDL_DestroyRenderer runs before this scope ends.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(sdl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, c.width, 2, 32, c.format));
        // Each channel gets its own value, so a swap shows: pixel 4, 1 has red 14, green 101, blue
        // 196 and alpha 191. That alpha is the highest, so nothing overflows a byte. The pitch is
        // in bytes, hence the division by 4.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x)
                static_cast<uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] =
                    SDL_MapRGBA(picture->format, 10 + x, 100 + y, 200 - x, 30 + 40 * x + y);
        Texture2D* texture = new Texture2D();
        // The surface is moved into the texture, so the expected values below are worked out again
        // rather than read from picture.
        ASSERT_TRUE(texture->initWithSurface(std::move(picture)));
        const void* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(texture->readSoftwarePixels(sdl, &pixels, &pitch));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint32_t argb = static_cast<const uint32_t*>(pixels)[y * pitch / 4 + x];
                // For pixel 1, 1: alpha 71, red 11, green 101, blue 199, which gives 0x470B65C7.
                uint32_t expected = uint32_t(30 + 40 * x + y) << 24 | uint32_t(10 + x) << 16 | uint32_t(100 + y) << 8 |
                                    uint32_t(200 - x);
                EXPECT_EQ(argb, expected) << x << "," << y;
            }
        // Released only after the loop above has read through pixels, and before the renderer
        // goes.
        texture->release();
    }
    SDL_DestroyRenderer(sdl);
}
