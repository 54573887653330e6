#include "render/Label.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/Font.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
std::string& defaultFontFile() {
    static std::string path = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    return path;
}

size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Wrapping units: a run of Latin letters/digits stays whole; a space, or any wide character
// (Japanese has no spaces), is a unit of its own.
std::vector<std::string> wrapUnits(const std::string& text) {
    std::vector<std::string> units;
    std::string word;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string ch = text.substr(i, n);
        i += n;
        bool breaksAlone = n >= 3 || ch == " " || ch == "\t";
        if (!breaksAlone) {
            word += ch;
            continue;
        }
        if (!word.empty()) units.push_back(std::move(word));
        word.clear();
        units.push_back(ch);
    }
    if (!word.empty()) units.push_back(word);
    return units;
}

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
    markVisibleChange();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    updateLayout();
}

float Label::getLineHeight() const { return m_font ? m_font->getLineHeight() : 0; }

float Label::measure(const std::string& text) const { return m_font ? m_font->measure(text) : 0; }

std::vector<Label::Line> Label::wrapParagraph(const std::string& paragraph, float maxWidth) const {
    if (maxWidth <= 0) return {{paragraph, measure(paragraph)}};
    std::vector<Line> lines;
    std::string current;
    for (const std::string& unit : wrapUnits(paragraph)) {
        std::string candidate = current + unit;
        if (current.empty() || measure(trimRight(candidate)) <= maxWidth) {
            // A space never starts a wrapped line.
            if (!(current.empty() && unit == " " && !lines.empty())) current = candidate;
            continue;
        }
        std::string done = trimRight(current);
        lines.push_back({done, measure(done)});
        current = unit == " " ? "" : unit;
    }
    std::string done = trimRight(current);
    lines.push_back({done, measure(done)});
    return lines;
}

void Label::updateLayout() {
    markVisibleChange();
    m_lines.clear();
    size_t start = 0;
    while (true) {
        size_t end = m_text.find('\n', start);
        std::string paragraph = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (Line& line : wrapParagraph(paragraph, m_dimensions.width)) m_lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (m_text.empty()) m_lines.clear();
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
    float top = m_vAlignment == TextVAlignment::Top      ? size.height
                : m_vAlignment == TextVAlignment::Center ? (size.height + block) / 2
                                                         : block;
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    Color4B color(m_textColor.r * tint.r / 255, m_textColor.g * tint.g / 255, m_textColor.b * tint.b / 255,
                  m_textColor.a * opacity / 255);
    static const Vec2 kUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < m_lines.size(); ++i, top -= lineHeight) {
        Texture2D* texture = m_font->renderLine(m_lines[i].text);
        if (!texture) continue;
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
