// Button: a widget with a normal, a pressed and a disabled picture and an optional title. Touch
// is on from the start. Without a pressed picture the normal one grows by the zoom scale while
// pressed (when the pressed action is on); without a disabled picture the normal one greys.
#pragma once

#include <string>

#include "core/Types.h"
#include "ui/Widget.h"

namespace engine {
class Sprite;
class Label;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Button() = default;
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool hasPressedPicture() const { return m_pressedLoaded; }
    bool hasDisabledPicture() const { return m_disabledLoaded; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    /// A TrueType file; "" is the default font.
    void setTitleFontName(const std::string& fontFile);
    /// The title's label, created on first use.
    Label* getTitleRenderer();

    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    Sprite* getRendererNormal() const { return m_normal; }
    Sprite* getRendererClicked() const { return m_pressed; }
    Sprite* getRendererDisabled() const { return m_disabled; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void show(Sprite* which, float zoom, const Color3B& tint);
    void pictureChanged();

    Sprite* m_normal = nullptr;
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;
    bool m_pressedLoaded = false;
    bool m_disabledLoaded = false;
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
    float m_zoom = 1.0f;
};

}  // namespace engine::ui
