// Text: sizing to the content versus a fixed area, wrapping, line breaks, alignment, caching.
#include "engine/render/Font.h"
#include "engine/render/Label.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

class LabelTest : public RenderTest {};

namespace {
// Columns holding any ink in a picture.
std::pair<int, int> inkColumns(Image* image) {
    int first = -1, last = -1;
    for (int x = 0; x < image->getWidth(); ++x)
        for (int y = 0; y < image->getHeight(); ++y)
            if (rgbaAt(image, x, y).a > 64) {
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

    two->setString("");
    EXPECT_EQ(two->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, FixedAreaKeepsItsSizeAndWrapsInsideIt) {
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
    EXPECT_LT(last, 160);
    image->release();
}

TEST_F(LabelTest, HorizontalAlignmentPlacesTheInk) {
    struct Case {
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
    EXPECT_TRUE(near(rgbaAt(image, 40, 40), {255, 0, 0, 255}, 20));
    image->release();
}

TEST_F(LabelTest, RepeatedTextsAreDrawnFromTheLineCache) {
    Label* label = Label::create("0", 23);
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
    EXPECT_EQ(logs.count("no-such-font.ttf"), 1u);
}

namespace {
bool startsWithAny(const std::string& line, std::initializer_list<const char*> heads) {
    for (const char* head : heads)
        if (line.rfind(head, 0) == 0) return true;
    return false;
}

bool endsWithAny(const std::string& line, std::initializer_list<const char*> tails) {
    for (const char* tail : tails) {
        std::string t(tail);
        if (line.size() >= t.size() && line.compare(line.size() - t.size(), t.size(), t) == 0) return true;
    }
    return false;
}
}  // namespace

// Japanese line breaking: no line starts with a small kana, ー or closing punctuation, none ends
// with an opening bracket, at widths that would otherwise break there.
TEST_F(LabelTest, JapaneseLinesNeverBreakBeforeSmallKanaOrPunctuationNorAfterAnOpeningBracket) {
    const std::string texts[] = {"弓を持ったばかりの見習いキューピッド。まっすぐな矢が自慢。",
                                 "「ハートフェスティバル」開催中！ランキング上位にはごほうびがあるよ。",
                                 "ちょっと待って、しゅっぱつ（出発）はもうすぐ？ぜったいに勝つぞ！"};
    const float widths[] = {150, 170, 190, 210, 230, 250, 270, 290};
    for (const std::string& text : texts) {
        for (float width : widths) {
            SCOPED_TRACE(testing::Message() << text << " at " << width);
            Label* label = Label::create(text, 28, Size(width, 0));
            ASSERT_NE(label, nullptr);
            std::vector<std::string> lines = label->getLines();
            ASSERT_GT(lines.size(), 1u);
            std::string joined;
            for (const std::string& line : lines) joined += line;
            EXPECT_EQ(joined, text) << "nothing lost or added";
            for (size_t i = 1; i < lines.size(); ++i)
                EXPECT_FALSE(startsWithAny(lines[i], {"ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ぁ", "ぃ", "ぅ", "ぇ",
                                                      "ぉ", "っ", "ゃ", "ゅ", "ょ", "ー", "。", "、", "」", "）", "！", "？"}))
                    << "line " << i << ": " << lines[i];
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                EXPECT_FALSE(endsWithAny(lines[i], {"「", "（"})) << "line " << i << ": " << lines[i];
        }
    }
}

// A text too big for its fixed area is drawn smaller until it fits; one that fits keeps its size.
TEST_F(LabelTest, AFixedAreaShrinksItsTextToFit) {
    Label* roomy = Label::create("1位", 40, Size(300, 60));
    EXPECT_FLOAT_EQ(roomy->getShownFontSize(), 40);
    EXPECT_FALSE(roomy->isOverflowing());
    Label* tight = Label::create("101位〜200位", 40, Size(150, 50));
    EXPECT_LT(tight->getShownFontSize(), 40);
    EXPECT_FALSE(tight->isOverflowing());
    // Taller texts wrap first and shrink only as far as the lines need.
    Label* wrapped = Label::create("同じキャラを集めると進化するよ。進化するともっと強くなる！", 32, Size(260, 120));
    EXPECT_FALSE(wrapped->isOverflowing());
    EXPECT_LE(wrapped->getStringNumLines() * wrapped->getLineHeight(), 120.5f);
    // Past half the asked size it stops and says the text overflows.
    Label* hopeless = Label::create("とてもとても長いテキストはどうしても入らない", 40, Size(40, 20));
    EXPECT_TRUE(hopeless->isOverflowing());
    EXPECT_GE(hopeless->getShownFontSize(), 20);
}
