/*
 * Keeps pages side by side in one inner container and shows a page by moving that container to x =
 * -index * width. Adding, removing and resizing go through layoutPages, which ends a running glide
 * and snaps to the current page. Turns by code or by drag go through changePage, which reports
 * them. Updates are scheduled only while a glide runs, so startScroll, stopScrolling and update
 * must keep the scheduling in step with m_scroll.
 */
#include "ui/PageView.h"

#include <algorithm>

#include "core/Touch.h"

namespace engine::ui {

PageView* PageView::create() { return createWithInit<PageView>(); }

bool PageView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    // The pages show through the container with whatever opacity and colour the view passes on.
    m_inner->setCascadeOpacityEnabled(true);
    m_inner->setCascadeColorEnabled(true);
    addChild(m_inner);
    // The neighbour pages lie just outside the view's box, and clipping is what hides them.
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Widget* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Widget* page, int index) {
    // A page that already has a parent is ignored, not moved over.
    if (!page || page->getParent()) return;
    index = std::clamp(index, 0, getPageCount());
    m_pages.insert(m_pages.begin() + index, page);
    m_inner->addChild(page);
    // The index is changed directly, so no event is sent. Inserting at or before the current page
    // shifts it along: with page 1 current, an insert at 1 makes the same page number 2.
    if (m_currentPage < 0) m_currentPage = 0;
    else if (index <= m_currentPage) ++m_currentPage;
    layoutPages();
}

void PageView::removePage(Widget* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it != m_pages.end()) removePageAtIndex(static_cast<int>(it - m_pages.begin()));
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= getPageCount()) return;
    Widget* page = m_pages[index];
    m_pages.erase(m_pages.begin() + index);
    m_inner->removeChild(page);
    // The page shown stays shown; if it was the one removed, its right neighbour (or the last) shows.
    if (index < m_currentPage || m_currentPage >= getPageCount()) --m_currentPage;
    layoutPages();
}

void PageView::removeAllPages() {
    m_pages.clear();
    m_inner->removeAllChildren();
    m_currentPage = -1;
    layoutPages();
}

Widget* PageView::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? m_pages[index] : nullptr;
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size can change before init has made the container.
    if (m_inner) layoutPages();
}

void PageView::layoutPages() {
    // A glide under way aims at an x worked out from the old width or page order.
    stopScrolling();
    const Size& size = getContentSize();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Widget* page = m_pages[i];
        page->setContentSize(size);
        Vec2 anchor = page->getAnchorPoint();
        // At width 320, page 2 with anchor x 0.5 is put at 640 + 160 = 800.
        page->setPosition(static_cast<float>(i) * size.width + anchor.x * size.width, anchor.y * size.height);
    }
    m_inner->setContentSize({size.width * static_cast<float>(m_pages.size()), size.height});
    m_inner->setPosition(pageX(std::max(m_currentPage, 0)), 0);
}

void PageView::setCustomScrollThreshold(float distance) {
    m_customThreshold = distance;
    m_usingCustomThreshold = true;
}

float PageView::getCustomScrollThreshold() const {
    return m_usingCustomThreshold ? m_customThreshold : getContentSize().width / 2;
}

void PageView::changePage(int index) {
    // Both callers move the container or start the glide first, so the listener runs last and
    // already reads the new index. For a slide this means the event comes at its start, not on
    // arrival.
    if (index == m_currentPage) return;
    m_currentPage = index;
    if (!m_eventCallback) return;
    // The callback may remove this view; keep it and the callback alive until it returns.
    RefPtr<PageView> keepAlive(this);
    auto callback = m_eventCallback;
    callback(this, EventType::TURNING);
}

void PageView::setCurrentPageIndex(int index) {
    if (m_pages.empty()) return;
    index = std::clamp(index, 0, getPageCount() - 1);
    stopScrolling();
    m_inner->setPositionX(pageX(index));
    changePage(index);
}

void PageView::scrollToPage(int index, float seconds) {
    if (m_pages.empty()) return;
    index = std::clamp(index, 0, getPageCount() - 1);
    // Not on screen yet: nobody would see the slide, so show the page at once.
    if (!isRunning() || seconds <= 0) {
        setCurrentPageIndex(index);
        return;
    }
    startScroll(pageX(index), seconds);
    changePage(index);
}

void PageView::startScroll(float targetX, float seconds) {
    // A new glide may replace a running one; the update is then scheduled already. It sets off
    // from wherever the container is now.
    if (!m_scroll.isActive()) scheduleUpdate();
    m_scroll.start(m_inner->getPositionX(), targetX, seconds);
}

void PageView::stopScrolling() {
    if (!m_scroll.isActive()) return;
    m_scroll.stop();
    unscheduleUpdate();
}

void PageView::update(float dt) {
    if (!m_scroll.isActive()) return;
    m_inner->setPositionX(m_scroll.step(dt));
    if (!m_scroll.isActive()) unscheduleUpdate();
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // The finger catches a gliding container where it is, while m_currentPage already names the
    // page it was heading for.
    stopScrolling();
    m_dragging = !m_pages.empty();
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!m_dragging) return;
    float x = m_inner->getPositionX() + touch->getDelta().x;
    // With three pages of width 320 the container stays between -640 and 0, so it cannot be pulled
    // past the first or last page.
    m_inner->setPositionX(std::clamp(x, pageX(getPageCount() - 1), 0.0f));
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    releaseDrag();
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    releaseDrag();
}

void PageView::releaseDrag() {
    if (!m_dragging) return;
    m_dragging = false;
    // Positive: dragged to the right, towards the previous page.
    float offset = m_inner->getPositionX() - pageX(m_currentPage);
    float threshold = getCustomScrollThreshold();
    int target = m_currentPage;
    if (offset > threshold) target = m_currentPage - 1;
    else if (offset < -threshold) target = m_currentPage + 1;
    target = std::clamp(target, 0, getPageCount() - 1);
    // Not far enough: spring back without an event.
    if (target == m_currentPage) startScroll(pageX(target), kDefaultScrollTime);
    else scrollToPage(target);
}

}  // namespace engine::ui
