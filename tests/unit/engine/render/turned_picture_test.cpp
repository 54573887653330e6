// Turned pictures land where they should: every quarter of a four-colour picture in its place,
// turned, mirrored or flipped, tinted by the node's colour; and a picture of one colour (a
// dimming veil) is a plain fill of that colour, not a scaled picture.
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
constexpr int kSize = 100;
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// Where a point of the sprite (relative to its middle, y up) lands in the picture (y down).
void expectColourAt(const Image* image, float lx, float ly, float degrees, const Rgba& want) {
    double r = degrees * M_PI / 180.0;  // clockwise
    double x = 50 + lx * std::cos(r) + ly * std::sin(r);
    double y = 50 - lx * std::sin(r) + ly * std::cos(r);
    int px = static_cast<int>(std::floor(x)), py = kSize - 1 - static_cast<int>(std::floor(y));
    EXPECT_TRUE(near(rgbaAt(image, px, py), want)) << "at " << px << "," << py;
}
}  // namespace

class TurnedPictureTest : public RenderTest {};

TEST_F(TurnedPictureTest, EveryQuarterLandsInItsPlace) {
    struct Case {
        float degrees;
        bool flippedX;
        float scaleY;
    };
    const Case cases[] = {{0, false, 1}, {90, false, 1}, {30, false, 1}, {200, true, 1}, {45, false, -1},
                          {-60, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << "° flipped " << c.flippedX << " scaleY " << c.scaleY);
        Sprite* sprite = Sprite::create(fixture("quadrants.png"));  // 40 × 20: red | green over blue | yellow
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(50, 50);
        sprite->setRotation(c.degrees);
        sprite->setFlippedX(c.flippedX);
        sprite->setScaleY(c.scaleY);
        Image* image = drawToImage(sprite, kSize, kSize);
        float sx = c.flippedX ? -1 : 1, sy = c.scaleY;
        expectColourAt(image, -10 * sx, 5 * sy, c.degrees, kRed);
        expectColourAt(image, 10 * sx, 5 * sy, c.degrees, kGreen);
        expectColourAt(image, -10 * sx, -5 * sy, c.degrees, kBlue);
        expectColourAt(image, 10 * sx, -5 * sy, c.degrees, kYellow);
        image->release();
    }
}

TEST_F(TurnedPictureTest, TheNodesColourTintsATurnedPicture) {
    Sprite* sprite = Sprite::create(fixture("quadrants.png"));
    sprite->setPosition(50, 50);
    sprite->setRotation(30);
    sprite->setColor({255, 0, 0});  // green and yellow lose their green
    Image* image = drawToImage(sprite, kSize, kSize);
    expectColourAt(image, 10, 5, 30, {0, 0, 0, 255});
    expectColourAt(image, 10, -5, 30, kRed);
    image->release();
    // The tint belongs to that node, not to the picture it shares.
    Sprite* plain = Sprite::create(fixture("quadrants.png"));
    plain->setPosition(50, 50);
    Image* after = drawToImage(plain, kSize, kSize);
    expectColourAt(after, 10, 5, 0, kGreen);
    after->release();
}

// A one-colour picture scaled over the screen (a dimming veil) is a fill of its colour times the
// node's colour and opacity, turned or not.
TEST_F(TurnedPictureTest, AOneColourPictureIsAFillOfItsColour) {
    for (float degrees : {0.f, 20.f}) {
        SCOPED_TRACE(degrees);
        Sprite* veil = Sprite::create(fixture("red.png"));  // 4 × 4, all red
        ASSERT_NE(veil, nullptr);
        veil->setPosition(50, 50);
        veil->setScale(10);
        veil->setRotation(degrees);
        veil->setOpacity(128);
        Image* image = drawToImage(veil, kSize, kSize);
        EXPECT_TRUE(near(rgbaAt(image, 50, 50), {128, 0, 0, 128}));  // blended onto the clear picture
        EXPECT_TRUE(near(rgbaAt(image, 2, 2), {0, 0, 0, 0}));  // outside the veil's 40 × 40
        image->release();
    }
}
