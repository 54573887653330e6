/*
 * Lines up a panel's children, fills its background and limits drawing to its box. Setters store a
 * value and then either lay out again or mark a visible change. Each drawing pass enters through
 * visit, which repeats the line-up for linear types, so children resized since the last pass are
 * placed by their new sizes, and then goes to the base class directly or by way of visitClipped.
 */
#include "ui/Layout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() { return createWithInit<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels are placed by their corner, as layout data gives them.
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setLayoutType(Type type) {
    m_layoutType = type;
    // Going back to ABSOLUTE moves nothing: the children keep the places the last line-up gave
    // them.
    requestDoLayout();
}

void Layout::setBackGroundColor(const Color3B& color) {
    m_backGroundColor = color;
    m_backGroundColorType = BackGroundColorType::SOLID;
    markVisibleChange();
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    m_backGroundColorType = type;
    markVisibleChange();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    m_backGroundColorOpacity = opacity;
    markVisibleChange();
}

void Layout::onSizeChanged() { requestDoLayout(); }

void Layout::requestDoLayout() {
    if (m_layoutType == Type::ABSOLUTE) return;
    const Size& size = getContentSize();
    // The y axis grows upwards, so a vertical panel starts at its full height and counts down. In
    // a panel 100 high, a child 20 high with anchor y 0.5 is put at 100 - 0.5 * 20 = 90, covers 80
    // to 100 and leaves the cursor at 80.
    float cursor = m_layoutType == Type::VERTICAL ? size.height : 0;
    for (Node* child : getChildren()) {
        const Size& c = child->getContentSize();
        // Scale counts towards the room a child takes; visibility is not looked at, so a hidden
        // child keeps its gap.
        Size s(c.width * child->getScaleX(), c.height * child->getScaleY());
        Vec2 anchor = child->getAnchorPoint();
        if (m_layoutType == Type::VERTICAL) {
            child->setPosition(anchor.x * s.width, cursor - (1 - anchor.y) * s.height);
            cursor -= s.height;
        } else {
            child->setPosition(cursor + anchor.x * s.width, size.height - (1 - anchor.y) * s.height);
            cursor += s.width;
        }
    }
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_backGroundColorType == BackGroundColorType::NONE) return;
    const Size& size = getContentSize();
    Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                       transform.apply({size.width, size.height}), transform.apply({0, size.height})};
    // The panel's own fade scales the background: 128 with a displayed opacity of 128 gives 64.
    uint8_t alpha = static_cast<uint8_t>(m_backGroundColorOpacity * getDisplayedOpacity() / 255);
    renderer.drawPolygon(corners, 4, Color4B(m_backGroundColor, alpha));
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (m_layoutType != Type::ABSOLUTE) requestDoLayout();
    if (!isClippingEnabled() || !renderer.getSDLRenderer()) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    visitClipped(renderer, parentTransform);
}

namespace {
// Rounds outwards, so pixels the box covers only in part stay inside: x from 10.3 to 20.6 gives 10
// with a width of 11.
SDL_Rect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.getMinX())), y0 = static_cast<int>(std::floor(r.getMinY()));
    int x1 = static_cast<int>(std::ceil(r.getMaxX())), y1 = static_cast<int>(std::ceil(r.getMaxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

// Clipping goes through the SDL renderer's clip rectangle: what is batched so far is drawn
// first, then the children are drawn inside the (axis-aligned) box of this panel.
void Layout::visitClipped(Renderer& renderer, const AffineTransform& parentTransform) {
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const Size& size = getContentSize();
    SDL_Rect clip = pixelRect(renderer.getViewTransform().concat(world).applyRect(Rect(0, 0, size.width, size.height)));
    bool hadClip = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    SDL_Rect previous{0, 0, 0, 0};
    if (hadClip) {
        SDL_RenderGetClipRect(sdl, &previous);
        // A panel inside another clipped panel must not draw outside the outer one, so the two
        // boxes are intersected.
        SDL_IntersectRect(&previous, &clip, &clip);
    }
    // Nothing of it would show.
    if (clip.w <= 0 || clip.h <= 0) return;
    renderer.flush();
    SDL_RenderSetClipRect(sdl, &clip);
    Widget::visit(renderer, parentTransform);
    // The children's batched drawing has to go out while the clip is still set; after that the
    // outer clip, or none, is put back.
    renderer.flush();
    SDL_RenderSetClipRect(sdl, hadClip ? &previous : nullptr);
}

}  // namespace engine::ui
