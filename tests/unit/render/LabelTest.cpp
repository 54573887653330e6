// Text: sizing to the content versus a fixed area, wrapping, line breaks, alignment, caching.
#include "RenderTestSupport.h"
#include "render/Font.h"
#include "render/Label.h"

using namespace engine;
using namespace rendertest;

// Measures labels in two ways: by the size and line count they report, and by the ink they leave
// when drawn off-screen. The drawing tests put the anchor at (0, 0), so the label's box starts at
// the picture's left edge and pixel columns can be compared with the label's own widths. The last
// two tests look behind the label, at the line cache of the font it shares and at what is logged
// when a font is missing.
class LabelTest : public RenderTest {};

namespace {
// Columns holding any ink in a picture.
std::pair<int, int> inkColumns(Image* image) {
    // Both stay -1 for a picture without ink. Callers test `first` against a bound of 0 or more,
    // so a blank picture fails instead of passing the upper bound with -1.
    int first = -1, last = -1;
    for (int x = 0; x < image->getWidth(); ++x)
        for (int y = 0; y < image->getHeight(); ++y)
            if (rgbaAt(image, x, y).a > 64) {
                // Columns are visited from left to right, so `first` is set once and `last` ends
                // on the rightmost inked column. One inked pixel settles a column; the break
                // leaves just the y loop.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}
}  // namespace

TEST_F(LabelTest, SizesToItsTextWithoutAnArea) {
    Label* one = Label::create("AAAA", 40);
    ASSERT_NE(one, nullptr);
    float line = one->getLineHeight();
    EXPECT_GT(line, 40 * 0.9f);
    EXPECT_FLOAT_EQ(one->getContentSize().height, line);
    EXPECT_GT(one->getContentSize().width, 40.f);

    // "\n" breaks; the widest line sets the width.
    Label* two = Label::create("AAAA\nA", 40);
    EXPECT_EQ(two->getStringNumLines(), 2u);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * line);
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);

    // Empty text gives a zero height too, not the height of one blank line.
    two->setString("");
    EXPECT_EQ(two->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, FixedAreaKeepsItsSizeAndWrapsInsideIt) {
    // The Japanese part has no space in its 21 characters, so keeping it within 300 takes breaks
    // between characters, while the English tail can break at spaces.
    const std::string text = "矢を引いて放つと、弓矢が壁に跳ね返ります。 words wrap at spaces too";
    Label* label = Label::create(text, 32, Size(300, 400));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(300, 400));
    EXPECT_GT(label->getStringNumLines(), 2u);

    // Width only: wraps the same, the height follows the lines.
    label->setDimensions(300, 0);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getStringNumLines() * label->getLineHeight());
    EXPECT_LE(label->getContentSize().width, 300.f);

    // No area at all: one line as wide as the text.
    label->setDimensions(0, 0);
    // A zero width turns wrapping off, whereas a zero height above merely let the height follow
    // the lines.
    EXPECT_EQ(label->getStringNumLines(), 1u);
    EXPECT_GT(label->getContentSize().width, 300.f);
}

TEST_F(LabelTest, WrappedLinesStayInsideTheWidth) {
    Label* label = Label::create("alpha beta gamma delta epsilon", 30, Size(160, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->getStringNumLines(), 3u);
    label->setAnchorPoint({0, 0});
    // Drawn into a wider picture: no ink may fall right of the wrap width.
    Image* image = drawToImage(label, 400, static_cast<int>(label->getContentSize().height));
    auto [first, last] = inkColumns(image);
    EXPECT_GE(first, 0);
    // Columns count from 0, so a 160-wide label may reach column 159 at most.
    EXPECT_LT(last, 160);
    image->release();
}

TEST_F(LabelTest, HorizontalAlignmentPlacesTheInk) {
    struct Case {
        // Loose bounds, so the test does not depend on exact glyph widths. Centred ink, for
        // example, has to lie within columns 100 to 300 of 400, which neither left nor right
        // alignment would give.
        TextHAlignment align;
        int minFirst, maxLast;
    } cases[] = {{TextHAlignment::Left, 0, 150}, {TextHAlignment::Center, 100, 300}, {TextHAlignment::Right, 250, 400}};
    for (const Case& c : cases) {
        Label* label = Label::create("ABC", 40, Size(400, 60), c.align, TextVAlignment::Center);
        label->setAnchorPoint({0, 0});
        Image* image = drawToImage(label, 400, 60);
        auto [first, last] = inkColumns(image);
        EXPECT_GE(first, c.minFirst) << int(c.align);
        EXPECT_LE(last, c.maxLast) << int(c.align);
        image->release();
    }
}

TEST_F(LabelTest, TextColourAndNodeTintBothApply) {
    Label* label = Label::create("■", 60, Size(80, 80), TextHAlignment::Center, TextVAlignment::Center);
    label->setAnchorPoint({0, 0});
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setColor(Color3B(255, 0, 255));
    Image* image = drawToImage(label, 80, 80);
    // The two colours multiply per channel: yellow (255, 255, 0) times magenta (255, 0, 255)
    // leaves red (255, 0, 0). If one of them were ignored, green or blue would show. The sample is
    // the middle of the box, inside the solid square glyph.
    EXPECT_TRUE(near(rgbaAt(image, 40, 40), {255, 0, 0, 255}, 20));
    image->release();
}

TEST_F(LabelTest, RepeatedTextsAreDrawnFromTheLineCache) {
    Label* label = Label::create("0", 23);
    // Same file and size as the label, so this is the font whose cache the label fills.
    std::shared_ptr<Font> font = Font::get(Label::getDefaultFontFile(), 23);
    ASSERT_NE(font, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        label->setString(std::to_string(frame % 10));
        Image* image = drawToImage(label, 40, 40);
        image->release();
    }
    // Ten different texts, each rendered once.
    EXPECT_EQ(font->getCachedLineCount(), 10u);
}

TEST_F(LabelTest, MissingFontFailsCreationWithOneLogLine) {
    testsupport::LogCapture logs;
    EXPECT_EQ(Label::createWithTTF("x", fixture("no-such-font.ttf"), 20), nullptr);
    EXPECT_EQ(Label::createWithTTF("y", fixture("no-such-font.ttf"), 20), nullptr);
    // The texts differ but the path is the same: the failure is logged once per font, not once per
    // label.
    EXPECT_EQ(logs.count("no-such-font.ttf"), 1u);
}
