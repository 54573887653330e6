// Layout (a panel): a widget that groups children, with an optional background colour and
// optional clipping. Vertical and horizontal types line children up (ListView uses vertical).
#pragma once

#include "ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID };

    /// Use create(); the constructor is public only so create helpers can reach it.
    Layout() = default;
    static Layout* create();
    bool init() override;

    void setLayoutType(Type type);
    Type getLayoutType() const { return m_layoutType; }
    /// Lines children up now (vertical: top to bottom from the top edge; horizontal: left to
    /// right). Linear layouts also do it before every draw.
    void requestDoLayout();

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return m_backGroundColorType; }
    /// Setting a colour also switches the background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_backGroundColorOpacity; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onSizeChanged() override;

private:
    void visitClipped(Renderer& renderer, const AffineTransform& world);

    Type m_layoutType = Type::ABSOLUTE;
    BackGroundColorType m_backGroundColorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor;
    uint8_t m_backGroundColorOpacity = 255;
};

}  // namespace engine::ui
