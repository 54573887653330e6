// PageView: pages side by side, one shown at a time. A horizontal drag past the threshold turns
// to the neighbour page; scrollToPage turns by code. Every change of the current page is
// reported once as a TURNING event; a drag that springs back reports nothing.
#pragma once

#include <vector>

#include "ui/Layout.h"
#include "ui/EasedScroll.h"

namespace engine::ui {

class PageView : public Layout {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;
    /// Seconds scrollToPage takes when no time is given.
    static constexpr float kDefaultScrollTime = 0.3f;

    /// Use create(); the constructor is public only so create helpers can reach it.
    PageView() = default;
    static PageView* create();
    bool init() override;

    /// Pages take the view's size and are placed left to right in order.
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return m_pages; }
    const std::vector<Widget*>& getItems() const { return m_pages; }
    Widget* getPage(int index) const;
    int getPageCount() const { return static_cast<int>(m_pages.size()); }

    /// Index of the page shown (or being scrolled to); -1 without pages.
    int getCurrentPageIndex() const { return m_currentPage; }
    /// Slides to the page (indices out of range are clamped).
    void scrollToPage(int index) { scrollToPage(index, kDefaultScrollTime); }
    void scrollToPage(int index, float seconds);
    /// Shows the page at once.
    void setCurrentPageIndex(int index);

    /// Distance a drag must pass to turn the page; by default half the view's width.
    void setCustomScrollThreshold(float distance);
    float getCustomScrollThreshold() const;
    void setUsingCustomScrollThreshold(bool use) { m_usingCustomThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return m_usingCustomThreshold; }

    void addEventListener(ccPageViewCallback callback) { m_eventCallback = std::move(callback); }

    /// The container that holds the pages and moves under the finger.
    Layout* getInnerContainer() const { return m_inner; }
    bool isScrolling() const { return m_scroll.isActive(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;

protected:
    void onSizeChanged() override;

private:
    float pageX(int index) const { return -static_cast<float>(index) * getContentSize().width; }
    void layoutPages();
    void releaseDrag();
    void changePage(int index);
    void startScroll(float targetX, float seconds);
    void stopScrolling();

    Layout* m_inner = nullptr;
    std::vector<Widget*> m_pages;
    int m_currentPage = -1;
    bool m_usingCustomThreshold = false;
    float m_customThreshold = 0;
    bool m_dragging = false;
    EasedScroll m_scroll;
    ccPageViewCallback m_eventCallback;
};

}  // namespace engine::ui
