// PageView: turning by drag (past or short of the threshold, at either end), by code, and the
// one TURNING event per change of page.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "UiTestSupport.h"

using namespace engine;
using engine::ui::Layout;
using engine::ui::PageView;
using engine::ui::Widget;

namespace {
// A 600 × 400 view with its corner at (180, 650): x 180…780, y 650…1050. Threshold 300.
struct PageViewFixture : uitest::SceneFixture {
    PageView* view = PageView::create();
    int events = 0;
    std::vector<int> indicesSeen;

    void SetUp() override {
        uitest::SceneFixture::SetUp();
        view->setContentSize({600, 400});
        view->setPosition(180, 650);
        // The pages get no size of their own here, as the view sizes them. They are added before
        // the listener, so building the view cannot add to the event count.
        for (int i = 0; i < 3; ++i) view->addPage(Layout::create());
        view->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, view);
            EXPECT_EQ(type, PageView::EventType::TURNING);
            ++events;
            // The index is read inside the handler, which shows that it has already changed by the
            // time the event is sent.
            indicesSeen.push_back(view->getCurrentPageIndex());
        });
        scene->addChild(view);
    }
    // Page n is in place when this is -600 * n; values in between mean a drag or a slide is under
    // way.
    float innerX() const { return view->getInnerContainer()->getPositionX(); }
    // Starts at the centre of the view, with a negative dx moving the finger left, towards the
    // next page.
    void dragBy(float dx) { h.drag({480, 850}, {480 + dx, 850}, 10); }
};
}  // namespace

TEST_F(PageViewFixture, PagesTakeTheViewSizeSideBySide) {
    ASSERT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getContentSize(), Size(600, 400));
        EXPECT_EQ(view->getPage(i)->getPosition(), Vec2(600.0f * i, 0));
    }
    // One past the last page gives null.
    EXPECT_EQ(view->getPage(3), nullptr);
}

TEST_F(PageViewFixture, DragTurnsOnlyPastTheThreshold) {
    // One row per drag. Against the threshold of 300, a dx of -350 turns the page and -250 does
    // not; at either end the index and the event count stay as they were.
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int expectedPage;
        int expectedEvents;
    };
    const Case cases[] = {
        {"left past threshold: next page", 0, -350, 1, 1},
        {"left short of threshold: springs back", 0, -250, 0, 0},
        {"right past threshold: previous page", 1, 350, 0, 1},
        {"right on the first page: nothing", 0, 400, 0, 0},
        {"left on the last page: nothing", 2, -400, 2, 0},
        {"a long drag turns one page only", 0, -590, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changing to the start page may itself send an event, so the counter is cleared after
        // this and before the drag.
        view->setCurrentPageIndex(c.startPage);
        h.advanceFrames(1);
        events = 0;
        dragBy(c.dx);
        // Index and event are checked right after the release, before any time passes: they change
        // when the turn is decided, not when the slide arrives.
        EXPECT_EQ(view->getCurrentPageIndex(), c.expectedPage);
        EXPECT_EQ(events, c.expectedEvents);
        // Time for the slide or the spring back to finish, after which the container must rest
        // exactly on a page.
        h.advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(innerX(), -600.0f * c.expectedPage);
        EXPECT_FALSE(view->isScrolling());
    }
}

TEST_F(PageViewFixture, PagesFollowTheFingerDuringADrag) {
    h.touchDown({480, 850});
    h.touchMove({400, 850});
    // The container moves by the finger's whole travel since the touch began: 400 - 480 = -80,
    // then 300 - 480 = -180.
    EXPECT_FLOAT_EQ(innerX(), -80);
    h.touchMove({300, 850});
    EXPECT_FLOAT_EQ(innerX(), -180);
    // Released outside the view the drag still settles.
    h.touchMove({100, 850});
    // x 100 is left of the view's edge at 180. The travel of 100 - 480 = -380 is past the
    // threshold, so the page turns.
    h.touchUp({100, 850});
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(events, 1);
}

TEST_F(PageViewFixture, ScrollToPageSlidesAndReportsOnce) {
    view->scrollToPage(2);
    // The new index and its event come at once, while the container has yet to slide from 0 to
    // -1200.
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(view->isScrolling());
    // Partway through, so just the limits are checked. After 0.4 seconds in all the slide must be
    // over.
    h.advanceSeconds(0.1);
    EXPECT_LT(innerX(), 0);
    EXPECT_GT(innerX(), -1200);
    h.advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(innerX(), -1200);
    // Asking for the page already shown reports nothing.
    view->scrollToPage(2);
    view->setCurrentPageIndex(2);
    EXPECT_EQ(events, 1);
    // Out-of-range indices are clamped.
    view->scrollToPage(-5, 0);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    // A duration of 0 puts the container in place without a frame being advanced.
    EXPECT_EQ(innerX(), 0);
    // Two real changes, to page 2 and to page 0; the repeated requests for page 2 left no trace.
    EXPECT_EQ(indicesSeen, (std::vector<int>{2, 0}));
}

TEST_F(PageViewFixture, EventHandlerMayScrollAgainWithoutLooping) {
    // The stage select's handler scrolls to the page it is told about.
    view->addEventListener([this](Ref*, PageView::EventType) {
        // This handler takes the place of the fixture's: if both ran, one turn would count as two.
        ++events;
        // The index is already the new one here, so this asks for the current page and sends no
        // further event. Otherwise the handler would call itself without end.
        view->scrollToPage(view->getCurrentPageIndex());
    });
    dragBy(-350);
    EXPECT_EQ(events, 1);
    h.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(innerX(), -600);
}

TEST_F(PageViewFixture, CustomThreshold) {
    // Giving a value also puts it to use: a drag of 80 passes 50 but would fall short of the usual
    // 300.
    view->setCustomScrollThreshold(50);
    EXPECT_EQ(view->getCustomScrollThreshold(), 50);
    dragBy(-80);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    view->setUsingCustomScrollThreshold(false);
    // With the custom value off the threshold is half the view's width again, 600 / 2.
    EXPECT_EQ(view->getCustomScrollThreshold(), 300);
}

TEST_F(PageViewFixture, RemovingPagesKeepsTheShownPage) {
    view->setCurrentPageIndex(1);
    // Kept so that the checks below can tell the page itself from its index, which shifts as pages
    // before it come and go.
    Widget* shown = view->getPage(1);
    view->removePageAtIndex(0);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->getPage(0), shown);
    // The container jumps from -600 to 0 along with the index, so the same page stays in view.
    EXPECT_FLOAT_EQ(innerX(), 0);
    view->insertPage(Layout::create(), 0);
    EXPECT_EQ(view->getPage(1), shown);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // Removing the last page shown falls back to the one before it.
    view->setCurrentPageIndex(2);
    view->removePage(view->getPage(2));
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    view->removeAllPages();
    // Without pages the index is -1, and neither a scroll request nor a drag may change that.
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    view->scrollToPage(0);
    dragBy(-350);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
}

TEST_F(PageViewFixture, ButtonThatLetsTouchesThroughStillAllowsPaging) {
    // As on the stage select: cell buttons that do not swallow, one per page at the same spot.
    uitest::PhaseLog first, second;
    for (int page : {0, 1}) {
        auto* button = ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({200, 200});
        // The middle of a 600 × 400 page, so the button of the page in view is centred on (480,
        // 850), where the drag and the tap land.
        button->setPosition(300, 200);
        // A button that swallowed the touch would keep it from the view behind, and the drag could
        // not turn the page.
        button->setSwallowTouches(false);
        view->getPage(page)->addChild(button);
        (page == 0 ? first : second).listen(button);
    }
    dragBy(-350);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // Only the first letter is fixed here; how the press on the button goes on during the drag is
    // left open.
    EXPECT_EQ(first.text.substr(0, 1), "B");
    EXPECT_EQ(second.text, "");
    h.advanceSeconds(0.5);
    first.text.clear();
    h.tap({480, 850});
    // The same point now belongs to the second page's button, as the first one has slid away with
    // its page.
    EXPECT_EQ(second.text, "BEK");
    EXPECT_EQ(first.text, "");
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}
