// ListView: a vertical list of custom items the finger scrolls. Items stack from the top in
// order, separated by the items margin; the list shows its top first.
#pragma once

#include <vector>

#include "ui/Layout.h"
#include "ui/EasedScroll.h"

namespace engine::ui {

class ListView : public Layout {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    ListView() = default;
    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem() { removeItem(static_cast<int>(m_items.size()) - 1); }
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return m_items; }
    Widget* getItem(int index) const;
    /// Position of the item in the list, -1 when it is not in it.
    int getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }

    /// The container holding the items; it is at least as tall as the list.
    Layout* getInnerContainer() const { return m_inner; }
    const Size& getInnerContainerSize() const { return m_inner->getContentSize(); }
    /// How far the list is scrolled down from its top, 0 … getMaxScrollOffset().
    float getScrollOffset() const;
    float getMaxScrollOffset() const;
    /// Scrolls to an offset from the top (clamped); jump at once or slide over `seconds`.
    void jumpToOffset(float offset);
    void scrollToOffset(float offset, float seconds);
    void jumpToTop() { jumpToOffset(0); }
    void jumpToBottom() { jumpToOffset(getMaxScrollOffset()); }
    void scrollToTop(float seconds) { scrollToOffset(0, seconds); }
    void scrollToBottom(float seconds) { scrollToOffset(getMaxScrollOffset(), seconds); }
    /// Lays the items out again (after an item changed its size).
    void refreshView();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void update(float dt) override;

protected:
    void onSizeChanged() override;

private:
    void stopScrolling();

    Layout* m_inner = nullptr;
    std::vector<Widget*> m_items;
    float m_itemsMargin = 0;
    EasedScroll m_scroll;
};

}  // namespace engine::ui
