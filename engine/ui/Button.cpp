/*
 * Draws a button with three overlaid sprites, one visible at a time, and a title label made when
 * first needed. The press-state callbacks choose a sprite, a zoom and a tint and give them to
 * show(), which switches visibility and refits the pictures through onSizeChanged(). Loading a
 * picture updates the size and then re-applies the current state, since the new picture can change
 * which sprite that state uses.
 */
#include "ui/Button.h"

#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/PictureFit.h"

namespace engine::ui {

namespace {
// Tint of the normal picture standing in for a missing disabled one.
constexpr Color3B kGreyTint{128, 128, 128};
}  // namespace

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createWithInit<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_normal = Sprite::create();
    m_pressed = Sprite::create();
    m_disabled = Sprite::create();
    // Order -2 keeps the pictures behind the title, which is added at 1.
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) addChild(s, -2);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    // Run once the sprites exist, to hide the pressed and disabled ones.
    onPressStateChangedToNormal();
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    // The plain init() must come first, because loading needs the sprites it creates.
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // The result is not kept, unlike for the other two pictures: the normal one is the fallback
    // and needs no flag.
    loadPicture(m_normal, name, type);
    pictureChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressedLoaded = loadPicture(m_pressed, name, type);
    pictureChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabledLoaded = loadPicture(m_disabled, name, type);
    pictureChanged();
}

// The size is updated before the look, and a disabled button shows its disabled look even if its
// style is highlighted.
void Button::pictureChanged() {
    updateContentSizeFromRenderer();
    onSizeChanged();
    // Re-apply the look so the right picture shows.
    if (!isBright()) onPressStateChangedToDisabled();
    else if (getBrightStyle() == BrightStyle::HIGHLIGHT) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

// The null test covers calls made before init() has created the sprites.
Size Button::getVirtualRendererSize() const { return m_normal ? m_normal->getContentSize() : Size(); }

void Button::onSizeChanged() {
    const Size& size = getContentSize();
    bool natural = isIgnoreContentAdaptWithSize();
    // Only the visible sprite takes the zoom; hidden ones are fitted at 1.
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) fitPicture(s, size, natural, s && s->isVisible() ? m_zoom : 1.0f);
    if (m_title) m_title->setPosition(size.width / 2, size.height / 2);
}

void Button::show(Sprite* which, float zoom, const Color3B& tint) {
    if (!m_normal) return;
    m_zoom = zoom;
    // Zoom and visibility must both be set before onSizeChanged(), which reads them to fit the
    // sprites. The tint is set on each call, so going back to normal clears the grey.
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) s->setVisible(s == which);
    which->setColor(tint);
    onSizeChanged();
    // The title is not refitted with the pictures, so it is scaled here to grow along with them.
    if (m_title) m_title->setScale(zoom);
}

void Button::onPressStateChangedToNormal() { show(m_normal, 1.0f, Color3B::white()); }

void Button::onPressStateChangedToPressed() {
    if (m_pressedLoaded) {
        show(m_pressed, 1.0f, Color3B::white());
        return;
    }
    // The default zoom scale of 0.1 gives 1.1, while a negative one shrinks the button: -0.1 gives
    // 0.9. With the action off, the pressed look equals the normal one.
    show(m_normal, m_pressedActionEnabled ? 1.0f + m_zoomScale : 1.0f, Color3B::white());
}

void Button::onPressStateChangedToDisabled() {
    if (m_disabledLoaded) show(m_disabled, 1.0f, Color3B::white());
    else show(m_normal, 1.0f, kGreyTint);
}

Label* Button::getTitleRenderer() {
    if (m_title) return m_title;
    m_title = Label::create("", 24);
    if (!m_title) return nullptr;
    m_title->setAnchorPoint({0.5f, 0.5f});
    m_title->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    addChild(m_title, 1);
    // Centres the new label at once; otherwise it would wait for the next size or state change.
    onSizeChanged();
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    // The title setters create the label if needed, even for empty text, whereas the getters
    // answer with defaults and create nothing.
    if (Label* l = getTitleRenderer()) l->setString(text);
}

std::string Button::getTitleText() const { return m_title ? m_title->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    if (Label* l = getTitleRenderer()) l->setColor(color);
}

Color3B Button::getTitleColor() const { return m_title ? m_title->getColor() : Color3B::white(); }

void Button::setTitleFontSize(float size) {
    if (Label* l = getTitleRenderer()) l->setFontSize(size);
}

// The 24 must match the size getTitleRenderer() creates the label with, or the answer would change
// once a label exists.
float Button::getTitleFontSize() const { return m_title ? m_title->getFontSize() : 24; }

void Button::setTitleFontName(const std::string& fontFile) {
    if (Label* l = getTitleRenderer()) l->setFontFile(fontFile.empty() ? Label::getDefaultFontFile() : fontFile);
}

}  // namespace engine::ui
