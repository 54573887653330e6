// Text: a widget showing a label. It takes the text's size, or with a size of its own
// (ignoreContentAdaptWithSize(false)) lays the text out inside that area.
#pragma once

#include <string>

#include "render/Label.h"
#include "ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Text() = default;
    static Text* create();
    /// `fontFile` "" is the default font.
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    /// A fixed area for the text (also stops the widget adapting to the text).
    void setTextAreaSize(const Size& size);
    Label* getVirtualRenderer() const { return m_label; }

protected:
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void labelChanged();

    Label* m_label = nullptr;
};

}  // namespace engine::ui
