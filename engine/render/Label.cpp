/*
 * Lays text out in lines and draws each as a textured quad. Changes of text, font or area go
 * through updateLayout, which breaks the text at the asked font size, shrinks the font while a
 * fixed area overflows and sets the content size; colour and alignment are read by draw and only
 * mark a visible change. Text is split at newlines, then where ICU allows, then between characters
 * when a piece is wider than the line. Widths come from m_font, so a change of font must be
 * followed by breakLines.
 */
#include "render/Label.h"

#include <algorithm>
#include <cmath>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include "core/Log.h"
#include "render/Font.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
std::string& defaultFontFile() {
    static std::string path = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    return path;
}

// The high bits of the lead byte give the length: 0xE3, which begins あ, shifted by 4 is 0xE, so 3
// bytes. A stray continuation byte counts as 1, so the loop in characters still moves on.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Where a line may end, by the Japanese rules (ICU's line breaking, strict): never before small
// kana, ー, 。、」）!? and the like, never after 「（; Latin words stay whole. Byte offsets into `text`
// of the starts of its pieces, the first 0.
std::vector<size_t> lineBreaks(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // Kept per thread and reused, since an iterator holds its text and position. If it could not
    // be made, the whole text is one piece, which wrapParagraph can still cut by characters.
    static thread_local std::unique_ptr<icu::BreakIterator> breaker(
        icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
    std::vector<size_t> starts{0};
    if (!breaker || U_FAILURE(status)) return starts;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return starts;
    breaker->setText(utext, status);
    // The last boundary is the end of the text and starts no piece, so it is left out.
    for (int32_t at = breaker->next(); U_SUCCESS(status) && at != icu::BreakIterator::DONE; at = breaker->next())
        if (static_cast<size_t>(at) < text.size()) starts.push_back(static_cast<size_t>(at));
    // The iterator keeps reading the text it was given: let it go before the text does.
    breaker->setText(icu::UnicodeString());
    utext_close(utext);
    return starts;
}

std::vector<std::string> pieces(const std::string& text) {
    std::vector<size_t> starts = lineBreaks(text);
    std::vector<std::string> out;
    // Each piece runs to the start of the next, so spaces stay at its end: "ab cd" with starts 0
    // and 3 gives "ab " and "cd".
    for (size_t i = 0; i < starts.size(); ++i)
        out.push_back(text.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]));
    return out;
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut short at the end of the text takes only the bytes that are left.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Removes ASCII spaces only; an ideographic space at the end stays and counts in the width.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

Label::Label() = default;
Label::~Label() = default;

void Label::setDefaultFontFile(const std::string& path) { defaultFontFile() = path; }
const std::string& Label::getDefaultFontFile() { return defaultFontFile(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment))
        return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}

Label* Label::create(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                     TextVAlignment vAlignment) {
    return createWithTTF(text, "", fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint({0.5f, 0.5f});
    m_fontFile = fontFile.empty() ? defaultFontFile() : fontFile;
    m_fontSize = fontSize;
    // Fonts open at whole sizes of at least 1: 17.5 opens 18 and 0.3 opens 1, while m_fontSize
    // keeps the value asked for.
    m_font = Font::get(m_fontFile, std::max(1, static_cast<int>(std::lround(fontSize))));
    if (!m_font) return false;
    m_text = text;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    // A label refreshed every frame with the same text costs nothing.
    if (text == m_text) return;
    m_text = text;
    updateLayout();
}

void Label::setFontFile(const std::string& fontFile) {
    std::shared_ptr<Font> font = Font::get(fontFile, std::max(1, static_cast<int>(std::lround(m_fontSize))));
    if (!font) return;
    m_fontFile = fontFile;
    m_font = font;
    updateLayout();
}

void Label::setFontSize(float size) {
    if (size == m_fontSize || size <= 0) return;
    std::shared_ptr<Font> font = Font::get(m_fontFile, std::max(1, static_cast<int>(std::lround(size))));
    // The fields change only once the new font is open, so a failure leaves the label as it was.
    if (!font) return;
    m_fontSize = size;
    m_font = font;
    updateLayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == m_textColor) return;
    m_textColor = color;
    markVisibleChange();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_hAlignment && v == m_vAlignment) return;
    m_hAlignment = h;
    m_vAlignment = v;
    // Alignment only shifts lines inside the content size; the breaks and widths stay valid, so no
    // new layout is needed.
    markVisibleChange();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means no limit: width 0 turns wrapping off, and height 0
    // takes the height of the lines.
    m_dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    updateLayout();
}

float Label::getLineHeight() const { return m_font ? m_font->getLineHeight() : 0; }

float Label::measure(const std::string& text) const { return m_font ? m_font->measure(text) : 0; }

std::vector<Label::Line> Label::wrapParagraph(const std::string& paragraph, float maxWidth) const {
    if (maxWidth <= 0) return {{paragraph, measure(paragraph)}};
    std::vector<Line> lines;
    std::string current;
    for (const std::string& piece : pieces(paragraph)) {
        std::string candidate = current + piece;
        // Spaces at the end are not measured, so a word that fits stays even if the space after it
        // would not. They remain in current, to separate it from the next piece. The first piece
        // is taken at any width and cut below if need be.
        if (current.empty() || measure(trimRight(candidate)) <= maxWidth) {
            current = candidate;
        } else {
            std::string done = trimRight(current);
            lines.push_back({done, measure(done)});
            current = piece;
        }
        // A piece wider than a whole line (a long word) is cut where it must be.
        if (measure(trimRight(current)) > maxWidth) current = cutToWidth(current, maxWidth, lines);
    }
    std::string done = trimRight(current);
    // Runs even for an empty paragraph, so a blank line takes up its height: "a\n\nb" gives three
    // lines.
    lines.push_back({done, measure(done)});
    return lines;
}

// Adds every full part to lines and returns the rest, which the caller keeps as its current line
// so that the next piece can follow on it.
std::string Label::cutToWidth(const std::string& text, float maxWidth, std::vector<Line>& lines) const {
    std::string current;
    for (const std::string& ch : characters(text)) {
        // A line takes at least one character, so one that is wider than maxWidth stands alone
        // instead of leaving empty lines before it.
        if (!current.empty() && measure(current + ch) > maxWidth) {
            lines.push_back({current, measure(current)});
            current.clear();
        }
        current += ch;
    }
    return current;
}

// A fixed area whose text does not fit takes a smaller font, down to half the asked size.
void Label::fitArea() {
    // m_shownSize goes down while m_fontSize keeps the asked size for the next layout to start
    // from. Steps are one point: 20.4 becomes 19.4, opened as 19.
    m_shownSize = m_fontSize;
    while (overflows() && m_shownSize > std::max(kMinFontSize, m_fontSize * kMinShrink)) {
        std::shared_ptr<Font> smaller = Font::get(m_fontFile, std::max(1, static_cast<int>(std::lround(m_shownSize - 1))));
        if (!smaller) break;
        m_shownSize -= 1;
        m_font = smaller;
        // Widths and line height belong to the font, so the text is broken again before overflows
        // judges the new size.
        breakLines();
    }
}

bool Label::overflows() const {
    if (m_dimensions.width <= 0 || m_dimensions.height <= 0) return false;
    // Half a pixel of excess is let through: three lines of 20 fit a height of 59.6, as 60 is not
    // above 60.1.
    if (getLineHeight() * m_lines.size() > m_dimensions.height + 0.5f) return true;
    return std::any_of(m_lines.begin(), m_lines.end(), [this](const Line& l) { return l.width > m_dimensions.width + 0.5f; });
}

bool Label::isOverflowing() const { return overflows(); }

std::vector<std::string> Label::getLines() const {
    std::vector<std::string> texts;
    for (const Line& line : m_lines) texts.push_back(line.text);
    return texts;
}

void Label::breakLines() {
    m_lines.clear();
    size_t start = 0;
    while (true) {
        size_t end = m_text.find('\n', start);
        std::string paragraph = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (Line& line : wrapParagraph(paragraph, m_dimensions.width)) m_lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The loop makes one empty line from an empty text; without it, a label with no fixed height
    // has a height of 0.
    if (m_text.empty()) m_lines.clear();
}

void Label::updateLayout() {
    markVisibleChange();
    // The last layout may have left a shrunken font in m_font. Going back to the asked size first
    // lets a text that became shorter grow again.
    std::shared_ptr<Font> asked = Font::get(m_fontFile, std::max(1, static_cast<int>(std::lround(m_fontSize))));
    if (asked) m_font = asked;
    breakLines();
    fitArea();
    float widest = 0;
    for (const Line& line : m_lines) widest = std::max(widest, line.width);
    float width = m_dimensions.width > 0 ? m_dimensions.width : widest;
    float height = m_dimensions.height > 0 ? m_dimensions.height : getLineHeight() * m_lines.size();
    setContentSize(Size(std::ceil(width), std::ceil(height)));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_font || m_lines.empty()) return;
    Size size = getContentSize();
    float lineHeight = getLineHeight();
    float block = lineHeight * m_lines.size();
    // y points up here, and top is the upper edge of the first line. Centred, a height of 100 and
    // a block of 40 give 70, so the lines fill 70 down to 30.
    float top = m_vAlignment == TextVAlignment::Top      ? size.height
                : m_vAlignment == TextVAlignment::Center ? (size.height + block) / 2
                                                         : block;
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    // Whole-number arithmetic that rounds down: 200 tinted by 128 gives 25600 / 255 = 100.
    Color4B color(m_textColor.r * tint.r / 255, m_textColor.g * tint.g / 255, m_textColor.b * tint.b / 255,
                  m_textColor.a * opacity / 255);
    // Corners start at the bottom left, but v runs down the picture, so the bottom corners take v
    // = 1.
    static const Vec2 kUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < m_lines.size(); ++i, top -= lineHeight) {
        Texture2D* texture = m_font->renderLine(m_lines[i].text);
        // An empty line has no texture; the loop still lowers top, which keeps its gap.
        if (!texture) continue;
        // The quad has the texture's own size, so glyphs are not stretched; the measured line
        // width serves only to place it. Centring a width of 41 in 100 gives 29.5, rounded to 30
        // to keep the offset whole.
        float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
        float x = m_hAlignment == TextHAlignment::Left     ? 0
                  : m_hAlignment == TextHAlignment::Center ? std::round((size.width - m_lines[i].width) / 2)
                                                           : size.width - m_lines[i].width;
        Vec2 corners[4] = {transform.apply({x, top - h}), transform.apply({x + w, top - h}),
                           transform.apply({x + w, top}), transform.apply({x, top})};
        renderer.drawQuad(texture, BlendMode::Alpha, corners, kUV, color);
    }
}

}  // namespace engine
