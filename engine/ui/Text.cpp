/*
 * Wraps a label child and keeps its size and the widget's in step. While the widget adapts to its
 * content, the label is measured and the widget takes that size; with a size of its own, the
 * widget passes its box to the label as the text area. Setters that can alter the measured size
 * end in labelChanged.
 */
#include "ui/Text.h"

namespace engine::ui {

Text* Text::create() { return createWithInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWithInit<Text>(text, fontFile, fontSize);
}

bool Text::init() { return init("", "", 24); }

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_label = Label::createWithTTF(text, fontFile, fontSize);
    // The setters and getters use the label unchecked, so a widget whose init failed must not be
    // used.
    if (!m_label) return false;
    m_label->setAnchorPoint({0.5f, 0.5f});
    addChild(m_label, -1);
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::labelChanged() {
    updateContentSizeFromRenderer();
    // Called directly so that the label is placed again even if the widget's size came out the
    // same.
    onSizeChanged();
}

void Text::setString(const std::string& text) {
    m_label->setString(text);
    labelChanged();
}

const std::string& Text::getString() const { return m_label->getString(); }

void Text::setFontSize(float size) {
    m_label->setFontSize(size);
    labelChanged();
}

float Text::getFontSize() const { return m_label->getFontSize(); }

void Text::setFontName(const std::string& fontFile) {
    m_label->setFontFile(fontFile.empty() ? Label::getDefaultFontFile() : fontFile);
    labelChanged();
}

const std::string& Text::getFontName() const { return m_label->getFontFile(); }

// Colour does not alter the measured size, so labelChanged is not needed.
void Text::setTextColor(const Color4B& color) { m_label->setTextColor(color); }
const Color4B& Text::getTextColor() const { return m_label->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { m_label->setHorizontalAlignment(alignment); }
TextHAlignment Text::getTextHorizontalAlignment() const { return m_label->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment alignment) { m_label->setVerticalAlignment(alignment); }
TextVAlignment Text::getTextVerticalAlignment() const { return m_label->getVerticalAlignment(); }

void Text::setTextAreaSize(const Size& size) {
    // Switched off first, so that onSizeChanged finds the flag cleared when the new size arrives
    // and hands the area to the label.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

Size Text::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size(); }

void Text::onSizeChanged() {
    // The base init runs before the label is made, so a size change can come without one.
    if (!m_label) return;
    const Size& size = getContentSize();
    if (!isIgnoreContentAdaptWithSize()) {
        m_label->setDimensions(size.width, size.height);
    } else if (m_label->getDimensions() != Size()) {
        // Back to following the text: measure it without the old area.
        m_label->setDimensions(0, 0);
        // The dimensions are already zero here, so if the new size leads back into onSizeChanged,
        // that call skips this branch and centres the label.
        updateContentSizeFromRenderer();
        return;
    }
    // The label's anchor is its middle, so half the box centres it.
    m_label->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine::ui
