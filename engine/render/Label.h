// Label: TrueType text (UTF-8, Japanese included) with size, colour, alignment and "\n" breaks.
// Layout (and so the content size) is updated at once on every change.
// With no dimensions it sizes itself to the text; with a width the text wraps by the Japanese
// line-breaking rules; with both it is laid out inside that fixed area, shrinking to fit. Rendered lines are cached, so a label whose text changes
// every frame stays cheap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Node.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;
class Font;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    ~Label() override;

    /// The font used when a label is given no font file (the app sets it at launch).
    static void setDefaultFontFile(const std::string& path);
    static const std::string& getDefaultFontFile();

    /// `fontFile` "" uses the default font. `dimensions` (0, 0) sizes the label to its text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    /// The default font.
    static Label* create(const std::string& text, float fontSize, const Size& dimensions = Size(0, 0),
                         TextHAlignment hAlignment = TextHAlignment::Left,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    /// A missing or unreadable font file logs once and keeps the current font.
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    /// Text colour (the node colour and opacity tint it further).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }
    void setAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    /// (0, 0): size to the text. Width only: wrap at it, height follows. Both: a fixed area.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    /// Wrap width with no fixed height (0 turns wrapping off).
    void setMaxLineWidth(float width) { setDimensions(width, 0); }
    /// Number of laid-out lines after wrapping.
    size_t getStringNumLines() const { return m_lines.size(); }
    /// The laid-out lines' texts, top to bottom.
    std::vector<std::string> getLines() const;
    /// Height of one line in points (of the size shown).
    float getLineHeight() const;
    /// The size the text is drawn at: the asked one, or smaller when a fixed area needed it.
    float getShownFontSize() const { return m_shownSize; }
    /// The text does not fit its fixed area even at the smallest size it may take.
    bool isOverflowing() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Line {
        std::string text;
        float width = 0;
    };
    static constexpr float kMinFontSize = 8;
    static constexpr float kMinShrink = 0.5f;

    void updateLayout();
    void breakLines();
    void fitArea();
    bool overflows() const;
    std::vector<Line> wrapParagraph(const std::string& paragraph, float maxWidth) const;
    std::string cutToWidth(const std::string& text, float maxWidth, std::vector<Line>& lines) const;
    float measure(const std::string& text) const;

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 24;
    float m_shownSize = 24;
    Color4B m_textColor{255, 255, 255, 255};
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    Size m_dimensions;
    std::shared_ptr<Font> m_font;
    std::vector<Line> m_lines;
};

}  // namespace engine
