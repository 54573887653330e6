// ListView: items stacked from the top with margins, finger scrolling within the bounds, and
// keeping the scroll position sane as items come and go.
#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "UiTestSupport.h"

using namespace engine;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::Widget;

namespace {
// A 400 × 300 list with its corner at (280, 700): y 700…1000.
struct ListViewFixture : uitest::SceneFixture {
    ListView* list = ListView::create();
    void SetUp() override {
        uitest::SceneFixture::SetUp();
        list->setContentSize({400, 300});
        list->setPosition(280, 700);
        scene->addChild(list);
    }
    // Rows are as wide as the list, so height is the one thing that varies. Returns the row for
    // later position checks.
    Widget* addRow(float height) {
        Layout* row = Layout::create();
        row->setContentSize({400, height});
        list->pushBackCustomItem(row);
        return row;
    }
    // World y of the item's upper edge, which includes the current scrolling because it goes
    // through the item's parents.
    float worldTop(Widget* item) const { return item->convertToWorldSpace({0, item->getContentSize().height}).y; }
};
}  // namespace

TEST_F(ListViewFixture, ItemsStackFromTheTopWithMargins) {
    list->setItemsMargin(10);
    Widget* a = addRow(100);
    Widget* b = addRow(50);
    Widget* c = addRow(100);
    // Each top is the previous top less that row's height and the margin: 1000 - 100 - 10 = 890,
    // then 890 - 50 - 10 = 830.
    EXPECT_FLOAT_EQ(worldTop(a), 1000);
    EXPECT_FLOAT_EQ(worldTop(b), 890);
    EXPECT_FLOAT_EQ(worldTop(c), 830);
    // The rows and two margins need just 270, less than the view's 300, so the container stays at
    // the view size.
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 300));
    EXPECT_EQ(list->getIndex(b), 1);
    EXPECT_EQ(list->getIndex(nullptr), -1);
    EXPECT_EQ(list->getItem(2), c);
}

TEST_F(ListViewFixture, DragScrollsWithinTheBounds) {
    std::vector<Widget*> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(addRow(100));
    // Ten rows of 100 in a view of 300 leave 1000 - 300 = 700 to scroll.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 700);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    // Dragging up by 200 scrolls by 200, which lifts row 2 from 800 to the top edge at 1000.
    h.drag({480, 750}, {480, 950}, 4);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 200);
    EXPECT_FLOAT_EQ(worldTop(rows[2]), 1000);
    // Pulling down past the top stops at the top; far up stops at the bottom.
    h.drag({480, 950}, {480, 750}, 4);
    // The first drag down already used up the offset of 200; this one pulls against the top.
    h.drag({480, 950}, {480, 750}, 4);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    // Five drags of 280 make 1400, twice the range, so the offset must stop at 700 with the last
    // row resting on the list's lower edge.
    for (int i = 0; i < 5; ++i) h.drag({480, 710}, {480, 990}, 4);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 700);
    EXPECT_FLOAT_EQ(rows[9]->convertToWorldSpace({0, 0}).y, 700);
}

TEST_F(ListViewFixture, ScrollingByCode) {
    for (int i = 0; i < 10; ++i) addRow(100);
    list->scrollToBottom(0.5f);
    // Half of the 0.5 seconds. Only the open range is checked, so the test does not depend on the
    // easing of the movement.
    h.advanceSeconds(0.25);
    EXPECT_GT(list->getScrollOffset(), 0);
    EXPECT_LT(list->getScrollOffset(), 700);
    h.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 700);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    list->jumpToOffset(5000);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 700);
}

TEST_F(ListViewFixture, RemovingItemsKeepsTheOffsetInRange) {
    for (int i = 0; i < 10; ++i) addRow(100);
    list->jumpToBottom();
    list->removeItem(9);
    list->removeLastItem();
    // Eight rows are left: 800 - 300 = 500. The old offset of 700 would show empty space below the
    // last row.
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 500);
    // An index past the end is ignored, so the count stays at 8.
    list->removeItem(42);
    EXPECT_EQ(list->getItems().size(), 8u);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    // An empty list keeps a container as large as the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 300));
}
