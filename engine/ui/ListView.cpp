/*
 * Stacks items in an inner container taller than or as tall as the list, and scrolls by moving
 * that container behind the list's clip. The scroll offset is not stored but worked out from the
 * container's position, so dragging, jumping and gliding all act on the same value. Changes to the
 * items or the size go through refreshView, which lays everything out again and ends any running
 * glide.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "core/Touch.h"

namespace engine::ui {

ListView* ListView::create() { return createWithInit<ListView>(); }

bool ListView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    m_inner->setCascadeOpacityEnabled(true);
    m_inner->setCascadeColorEnabled(true);
    addChild(m_inner);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<int>(m_items.size())); }

void ListView::insertCustomItem(Widget* item, int index) {
    // An item that already has a parent is left where it is, so it cannot be inserted twice.
    if (!item || item->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    m_inner->addChild(item);
    refreshView();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    Widget* item = m_items[index];
    // The vector holds plain pointers, so the entry goes before the container lets go of the item,
    // which may free it.
    m_items.erase(m_items.begin() + index);
    m_inner->removeChild(item);
    refreshView();
}

void ListView::removeAllItems() {
    m_items.clear();
    m_inner->removeAllChildren();
    refreshView();
}

Widget* ListView::getItem(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    refreshView();
}

void ListView::onSizeChanged() {
    Layout::onSizeChanged();
    // Layout::init runs before the container exists, so a size change may come too early.
    if (m_inner) refreshView();
}

void ListView::refreshView() {
    if (!m_inner) return;
    // Must be read before the container's height changes, because the offset is computed from that
    // height.
    float offset = getScrollOffset();
    float total = 0;
    for (Widget* item : m_items) total += item->getContentSize().height * item->getScaleY();
    // Margins lie between items only: three items 40 high with margin 10 take 140.
    if (!m_items.empty()) total += m_itemsMargin * static_cast<float>(m_items.size() - 1);
    const Size& size = getContentSize();
    // Never shorter than the list, which keeps the maximum offset from going negative and the
    // clamp in jumpToOffset valid.
    m_inner->setContentSize({size.width, std::max(total, size.height)});
    // Stack from the container's top edge down.
    float cursor = m_inner->getContentSize().height;
    for (Widget* item : m_items) {
        float h = item->getContentSize().height * item->getScaleY();
        float w = item->getContentSize().width * item->getScaleX();
        Vec2 anchor = item->getAnchorPoint();
        item->setPosition(anchor.x * w, cursor - (1 - anchor.y) * h);
        cursor -= h + m_itemsMargin;
    }
    // Keeps the same distance from the top, or less if the content has become too short for it.
    jumpToOffset(offset);
}

float ListView::getMaxScrollOffset() const { return m_inner->getContentSize().height - getContentSize().height; }

// The container's bottom sits at height − containerHeight when the top shows.
float ListView::getScrollOffset() const {
    // With a list 300 high and a container 500 high, the top shows at y -200; at y -150 the offset
    // is 50.
    return m_inner->getPositionY() - (getContentSize().height - m_inner->getContentSize().height);
}

void ListView::jumpToOffset(float offset) {
    // A glide left running would overwrite the new position on the next update.
    stopScrolling();
    offset = std::clamp(offset, 0.0f, getMaxScrollOffset());
    m_inner->setPosition(0, getContentSize().height - m_inner->getContentSize().height + offset);
}

void ListView::scrollToOffset(float offset, float seconds) {
    if (!isRunning() || seconds <= 0) {
        jumpToOffset(offset);
        return;
    }
    // Asked before start() sets the active flag. A glide already under way is scheduled, so it is
    // just restarted from where the container is now.
    if (!m_scroll.isActive()) scheduleUpdate();
    m_scroll.start(getScrollOffset(), std::clamp(offset, 0.0f, getMaxScrollOffset()), seconds);
}

void ListView::stopScrolling() {
    if (!m_scroll.isActive()) return;
    m_scroll.stop();
    unscheduleUpdate();
}

void ListView::update(float dt) {
    if (!m_scroll.isActive()) return;
    float offset = m_scroll.step(dt);
    m_inner->setPositionY(getContentSize().height - m_inner->getContentSize().height + offset);
    // The step that reaches the target clears the flag, so the schedule ends with it.
    if (!m_scroll.isActive()) unscheduleUpdate();
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // A touch catches a gliding list where it is.
    stopScrolling();
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!isTouchUnderWay()) return;
    // Finger up scrolls the list down.
    jumpToOffset(getScrollOffset() + touch->getDelta().y);
}

}  // namespace engine::ui
