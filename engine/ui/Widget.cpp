/*
 * Turns raw touches into a press with a beginning and one end, and picks the look that goes with
 * it. The listener's lambdas lead to the onTouch methods; onTouchBegan claims a touch and sets
 * m_touchUnderWay, and the later phases do nothing without that flag. Phases go out through
 * dispatchTouchEvent, while setHighlighted leads by way of setBrightStyle and applyLook to the
 * look hooks of subclasses. The size code keeps the size that was set apart from the size in
 * effect, so a widget can follow its picture and later return to its own size.
 */
#include "ui/Widget.h"

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Touch.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare pointer to this widget, so it has to leave the dispatcher
    // before the widget is gone.
    if (!m_touchListener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(m_touchListener.get());
}

Widget* Widget::create() { return createWithInit<Widget>(); }

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    // m_brightStyle starts as NONE, so this counts as a change and the normal look hook runs once.
    // A subclass that calls this init first gets the hook before its own parts exist.
    setBrightStyle(BrightStyle::NORMAL);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
        return;
    }
    if (m_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(m_touchListener.get());
}

void Widget::registerTouchListener() {
    if (!m_touchListener) {
        m_touchListener = EventListenerTouchOneByOne::create();
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    m_touchListener->setSwallowTouches(m_swallowTouches);
    // onEnter comes through here again for a widget that is already registered; without this check
    // the same listener would be added twice.
    if (m_touchListener->isRegistered()) return;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

// Only the flag changes here. A press under way goes on silently: onTouchMoved stops reporting,
// and onTouchEnded turns the release into CANCELED.
void Widget::setEnabled(bool enabled) { m_enabled = enabled; }

void Widget::setBright(bool bright) {
    m_bright = bright;
    if (bright) {
        // Forgetting the style gets past the equality test in setBrightStyle. With NORMAL before
        // and after a setBright(false), the call would otherwise return early and leave the
        // disabled look on.
        m_brightStyle = BrightStyle::NONE;
        setBrightStyle(m_highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
        return;
    }
    onPressStateChangedToDisabled();
}

void Widget::setBrightStyle(BrightStyle style) {
    if (m_brightStyle == style) return;
    m_brightStyle = style;
    applyLook();
}

void Widget::applyLook() {
    if (!m_bright) {
        onPressStateChangedToDisabled();
        return;
    }
    if (m_brightStyle == BrightStyle::HIGHLIGHT) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    // The flag is kept even while the disabled look shows, because setBright(true) reads it to
    // choose between the pressed and the normal look.
    if (!m_bright) return;
    setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    if (ignore) updateContentSizeFromRenderer();
    else Node::setContentSize(m_customSize);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // The requested size is kept even when the picture decides. With 200x50 set and a 120x40
    // picture, an adapting widget measures 120x40, and ignoreContentAdaptWithSize(false) brings
    // back 200x50.
    m_customSize = size;
    Node::setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    if (!m_ignoreSize) return;
    Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void Widget::onEnter() {
    // Cleaning up drops the listener; a widget added again takes touches again.
    if (m_touchEnabled) registerTouchListener();
    Node::onEnter();
}

void Widget::onExit() {
    // A finger still on a widget that leaves the scene will never release it here: call the
    // press off, or whoever waits for its end (a button's press lock) waits for ever.
    bool pressed = m_touchUnderWay;
    m_touchUnderWay = false;
    setHighlighted(false);
    if (pressed) dispatchTouchEvent(TouchEventType::CANCELED);
    Node::onExit();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    m_touchBeganPosition = touch->getLocation();
    if (!m_enabled || !m_touchEnabled || !isAncestorsVisible()) return false;
    if (!hitTest(m_touchBeganPosition) || !isClippingParentContainsPoint(m_touchBeganPosition)) return false;
    m_touchUnderWay = true;
    setHighlighted(true);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    m_touchMovePosition = touch->getLocation();
    if (!m_touchUnderWay || !m_enabled) return;
    setHighlighted(hitTest(m_touchMovePosition) && isClippingParentContainsPoint(m_touchMovePosition));
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    m_touchEndPosition = touch->getLocation();
    if (!m_touchUnderWay) return;
    // Cleared before any callback runs: if one takes the widget off the scene, onExit finds no
    // press under way and sends no second CANCELED.
    m_touchUnderWay = false;
    // Released away from the widget (or after it was disabled): the press is called off. The
    // release point decides, as the finger may jump there without a move.
    bool onWidget = m_enabled && hitTest(m_touchEndPosition) && isClippingParentContainsPoint(m_touchEndPosition);
    setHighlighted(false);
    if (!onWidget) {
        dispatchTouchEvent(TouchEventType::CANCELED);
        return;
    }
    // dispatchTouchEvent holds the widget only until it returns, and m_clickCallback is read after
    // that.
    RefPtr<Widget> keepAlive(this);
    dispatchTouchEvent(TouchEventType::ENDED);
    if (m_clickCallback) m_clickCallback(this);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    m_touchEndPosition = touch->getLocation();
    if (!m_touchUnderWay) return;
    m_touchUnderWay = false;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!m_touchCallback) return;
    // The callback may remove this widget; keep it and the callback alive until it returns.
    RefPtr<Widget> keepAlive(this);
    auto callback = m_touchCallback;
    callback(this, type);
}

}  // namespace engine::ui
