/*
 * Holds one line of UTF-8 text and shows it, its placeholder or a row of stars through a label.
 * Text set by code or typed is filtered by limited before it is stored, and each change of text or
 * style ends in refreshLabel. Only insertText and deleteBackward send events; setString is silent.
 * TextInput knows which field is being typed into: a tap attaches this one, and leaving the scene
 * detaches it.
 */
#include "ui/TextField.h"

#include "core/Touch.h"
#include "ui/TextInput.h"

namespace engine::ui {

namespace {
// In UTF-8 every byte after the first of a character has the form 10xxxxxx, so counting the other
// bytes counts code points.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// Byte length of the first `count` code points.
size_t prefixBytes(const std::string& text, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        // The count goes up only on a first byte, so the cut never splits a character. For "aéb"
        // (bytes 61 C3 A9 62) and a count of 2 it stops at index 3. A text with fewer code points
        // gives its full length.
        if (!isContinuationByte(text[i]) && seen++ == count) break;
    }
    return i;
}
}  // namespace

TextField::~TextField() { TextInput::forget(this); }

TextField* TextField::create() { return createWithInit<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    return createWithInit<TextField>(placeholder, fontFile, fontSize);
}

bool TextField::init() { return init("", "", 24); }

bool TextField::init(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_label = Label::createWithTTF("", fontFile, fontSize);
    // The setters and refreshLabel use the label unchecked, so init must not succeed without one.
    if (!m_label) return false;
    m_label->setAnchorPoint({0.5f, 0.5f});
    addChild(m_label, -1);
    m_placeholder = placeholder;
    ignoreContentAdaptWithSize(true);
    refreshLabel();
    setTouchEnabled(true);
    return true;
}

std::string TextField::limited(const std::string& text) const {
    std::string line;
    for (char c : text)
        if (c != '\n' && c != '\r') line += c;
    // A negative limit means no limit, and must be caught before the cast to an unsigned type; 0
    // lets no text in.
    if (!m_maxLengthEnabled || m_maxLength < 0) return line;
    return line.substr(0, prefixBytes(line, static_cast<size_t>(m_maxLength)));
}

void TextField::setString(const std::string& text) {
    m_text = limited(text);
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    m_placeholderColor = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    m_textColor = color;
    refreshLabel();
}

void TextField::setFontSize(float size) {
    m_label->setFontSize(size);
    refreshLabel();
}

void TextField::setFontName(const std::string& fontFile) {
    m_label->setFontFile(fontFile.empty() ? Label::getDefaultFontFile() : fontFile);
    refreshLabel();
}

void TextField::setPasswordEnabled(bool enabled) {
    m_passwordEnabled = enabled;
    refreshLabel();
}

size_t TextField::getStringLength() const { return codePoints(m_text); }

void TextField::refreshLabel() {
    bool empty = m_text.empty();
    // One star for each code point, so "é1" shows two. The placeholder is shown as it is even with
    // the password setting on.
    std::string shown = m_passwordEnabled ? std::string(codePoints(m_text), '*') : m_text;
    m_label->setString(empty ? m_placeholder : shown);
    m_label->setTextColor(empty ? m_placeholderColor : m_textColor);
    updateContentSizeFromRenderer();
    // The label is centred again here whether or not the size update has changed anything.
    onSizeChanged();
}

void TextField::insertText(const std::string& utf8) {
    std::string before = m_text;
    m_text = limited(m_text + utf8);
    // Nothing got in, because the field is full or the input was only line breaks, so no event is
    // sent. With a limit of 3, "ab" plus "cd" becomes "abc" and does send one.
    if (m_text == before) return;
    refreshLabel();
    notify(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (m_text.empty()) return;
    // Steps back from the last byte to the first byte of its character: in "aé" (61 C3 A9) from
    // index 2 to 1, which leaves "a". One code point goes at a time, so a letter with a separate
    // combining accent takes two calls.
    size_t end = m_text.size() - 1;
    while (end > 0 && isContinuationByte(m_text[end])) --end;
    m_text.erase(end);
    refreshLabel();
    notify(EventType::DELETE_BACKWARD);
}

void TextField::attachWithIME() { TextInput::attach(this); }
void TextField::detachWithIME() { TextInput::detach(this); }
bool TextField::isAttached() const { return TextInput::getAttached() == this; }

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // A tap that ends on the field starts typing into it.
    Vec2 at = touch->getLocation();
    // Worked out before the base handler runs, since that handler can change the touch state read
    // here.
    bool onField = isTouchUnderWay() && isEnabled() && hitTest(at) && isClippingParentContainsPoint(at);
    Widget::onTouchEnded(touch, event);
    if (onField) attachWithIME();
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

// Callers update the text and the label first, so the listener sees the finished change.
void TextField::notify(EventType type) {
    if (!m_eventCallback) return;
    // The callback may remove this field; keep it and the callback alive until it returns.
    RefPtr<TextField> keepAlive(this);
    auto callback = m_eventCallback;
    callback(this, type);
}

Size TextField::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size(); }

void TextField::onSizeChanged() {
    // The size can change before init has made the label.
    if (!m_label) return;
    const Size& size = getContentSize();
    m_label->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine::ui
