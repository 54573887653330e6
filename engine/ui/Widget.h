// Widget: a node that takes touches. It reports the four touch phases to its listeners, turning
// a release away from the widget into a cancel, and keeps the bright / pressed / disabled looks.
#pragma once

#include <functional>

#include "core/Node.h"
#include "core/RefPtr.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    /// How a picture is named: a file under the search paths, or a frame of the sprite-frame cache.
    enum class TextureResType { LOCAL, PLIST };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    /// Use create(); the constructor is public only so create helpers can reach it.
    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override;

    /// Off by default (buttons and text fields turn it on). Turning it on registers the listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// On by default: a claimed touch is not offered to the nodes behind.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    /// A disabled widget claims no touch; a touch under way when it is disabled ends as CANCELED.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// Not bright shows the disabled look.
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    /// Highlighted while a claimed finger is over the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    /// Whether a world (design) point lies in the content rectangle, after every transform.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether every clipping ancestor also contains the point (parts scrolled out are not hit).
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// Clips children to the content rectangle when drawing and when hit testing them.
    virtual void setClippingEnabled(bool enabled) {
        m_clippingEnabled = enabled;
        markVisibleChange();
    }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    /// Replaces the touch callback; it sees every phase with this widget as sender.
    void addTouchEventListener(ccWidgetTouchCallback callback) { m_touchCallback = std::move(callback); }
    /// Called after ENDED (a release on the widget).
    void addClickEventListener(ccWidgetClickCallback callback) { m_clickCallback = std::move(callback); }

    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    /// Content size follows the picture when true (Text, ImageView, Button); false keeps the set size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;
    /// The size the widget had set by code or data, whatever the picture's size.
    const Size& getCustomSize() const { return m_customSize; }

    /// Free text the layout data may carry (a callback name, for instance).
    void setCallbackName(const std::string& name) { m_callbackName = name; }
    const std::string& getCallbackName() const { return m_callbackName; }

    void onEnter() override;
    /// A touch under way ends as CANCELED when the widget leaves the scene.
    void onExit() override;

    /// Touch phases; subclasses (scroll views) extend them and call the base.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    /// Look hooks, called when the bright style or the enabled state changes.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// The content size changed; lay out inner parts.
    virtual void onSizeChanged() {}
    /// The size the picture asks for when the content adapts to it.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    /// Call when the picture changes: adopts its size if the widget adapts to it.
    void updateContentSizeFromRenderer();

    void dispatchTouchEvent(TouchEventType type);
    bool isAncestorsVisible() const;
    bool isTouchUnderWay() const { return m_touchUnderWay; }

private:
    void registerTouchListener();
    void applyLook();

    RefPtr<EventListenerTouchOneByOne> m_touchListener;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_clippingEnabled = false;
    bool m_ignoreSize = false;
    bool m_touchUnderWay = false;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    Size m_customSize;
    std::string m_callbackName;
    ccWidgetTouchCallback m_touchCallback;
    ccWidgetClickCallback m_clickCallback;
    Vec2 m_touchBeganPosition, m_touchMovePosition, m_touchEndPosition;
};

}  // namespace engine::ui
