// Widget touch handling: the four phases, slide-off cancels, what stops a widget taking touches,
// swallowing, hit tests through transforms and clipping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Layout.h"
#include "UiTestSupport.h"

using namespace engine;
using engine::ui::Layout;
using engine::ui::Widget;
using uitest::PhaseLog;

namespace {
// A 200 × 100 widget centred at (480, 850): x 380…580, y 800…900.
Widget* makeWidget(Node* parent, const Vec2& centre = {480, 850}) {
    // Adds the widget to the parent it is given, so the centre is in that parent's space and
    // equals the world position only for a parent like the scene.
    Widget* w = Widget::create();
    w->setContentSize({200, 100});
    w->setPosition(centre);
    w->setTouchEnabled(true);
    parent->addChild(w);
    return w;
}

// The first point is the touch down, the last the release, and those between are moves. Two points
// make a gesture without a move.
struct Gesture {
    const char* name;
    std::vector<Vec2> points;  // down, moves…, up
    const char* expected;
};

struct WidgetTouch : uitest::SceneFixture {
    // Needs at least one point. The loop stops short of the last one, so four points give a down,
    // two moves and an up, with a frame before each move.
    void perform(const std::vector<Vec2>& points) {
        h.touchDown(points.front());
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            h.advanceFrames(1);
            h.touchMove(points[i]);
        }
        h.touchUp(points.back());
    }
};
}  // namespace

TEST_F(WidgetTouch, PhasesOfEachGesture) {
    // Where the touch begins decides whether the widget hears it at all, and where it is released
    // decides between E with a click and C. What happens between adds just the M, so sliding off
    // and coming back still clicks.
    const Gesture cases[] = {
        {"tap inside", {{480, 850}, {480, 850}}, "BEK"},
        {"move inside then release", {{400, 820}, {450, 840}, {560, 880}, {560, 880}}, "BMEK"},
        {"slide off and release outside", {{480, 850}, {520, 850}, {700, 850}, {700, 850}}, "BMC"},
        {"slide off, come back, release inside", {{480, 850}, {700, 850}, {500, 860}, {500, 860}}, "BMEK"},
        {"release outside without a move", {{480, 850}, {480, 1200}}, "BC"},
        {"begin outside, slide in", {{300, 850}, {480, 850}, {480, 850}}, ""},
        {"edge of the content is inside", {{380, 800}, {580, 900}}, "BEK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh widget and log for each row; the old widget is removed at the end of the round
        // so that it cannot take the next gesture.
        Widget* w = makeWidget(scene);
        PhaseLog log;
        log.listen(w);
        perform(c.points);
        EXPECT_EQ(log.text, c.expected);
        EXPECT_FALSE(w->isHighlighted());
        w->removeFromParent();
    }
}

TEST_F(WidgetTouch, HighlightFollowsTheFinger) {
    Widget* w = makeWidget(scene);
    h.touchDown({480, 850});
    EXPECT_TRUE(w->isHighlighted());
    // x 700 is past the right edge at 580. The press itself goes on, which is why coming back
    // lights the widget up again.
    h.touchMove({700, 850});
    EXPECT_FALSE(w->isHighlighted());
    h.touchMove({480, 860});
    EXPECT_TRUE(w->isHighlighted());
    h.touchUp({480, 860});
    EXPECT_FALSE(w->isHighlighted());
    // The starting point is kept through all the moves, while the end point is that of the
    // release.
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(480, 850));
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(480, 860));
}

TEST_F(WidgetTouch, WidgetsThatReceiveNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and get what they
        // need as arguments.
        void (*prepare)(Widget* w, Node* parent);
    };
    const Case cases[] = {
        {"disabled", [](Widget* w, Node*) { w->setEnabled(false); }},
        {"touch turned off", [](Widget* w, Node*) { w->setTouchEnabled(false); }},
        {"hidden", [](Widget* w, Node*) { w->setVisible(false); }},
        {"parent hidden", [](Widget*, Node* parent) { parent->setVisible(false); }},
        {"removed from the scene", [](Widget* w, Node*) { w->removeFromParent(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->retain();
        scene->addChild(parent);
        Widget* w = makeWidget(parent);
        // One case removes the widget from its parent, which could drop the last reference; this
        // one keeps it valid until the round is over.
        w->retain();
        PhaseLog log;
        log.listen(w);
        c.prepare(w, parent);
        h.tap({480, 850});
        // A drag is tried as well as a tap, so that moves and a release outside are covered too.
        h.drag({480, 850}, {700, 850}, 3);
        EXPECT_EQ(log.text, "");
        w->release();
        parent->removeFromParent();
        parent->release();
    }
}

TEST_F(WidgetTouch, DisabledDuringAPressEndsAsCanceled) {
    Widget* w = makeWidget(scene);
    PhaseLog log;
    log.listen(w);
    h.touchDown({480, 850});
    w->setEnabled(false);
    h.touchMove({490, 850});
    h.touchUp({490, 850});
    // The move after disabling leaves no M, and the press ends in a single C. The log is read
    // after the release, so it does not matter here which call sent the C.
    EXPECT_EQ(log.text, "BC");
}

// The widget itself or its parent leaves while the finger is down: the press ends as CANCELED at
// once (once only), the widget is no longer highlighted, and the late release changes nothing.
TEST_F(WidgetTouch, LeavingTheSceneDuringAPressEndsAsCanceled) {
    // Both ways of leaving must end the same, although in the second the widget keeps its parent
    // and just the branch above it is cut off.
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent removed" : "widget removed");
        Node* parent = Node::create();
        parent->retain();
        scene->addChild(parent);
        Widget* w = makeWidget(parent);
        // Removal may drop the scene's reference, and the widget is still needed for the checks
        // and for being added again.
        w->retain();
        PhaseLog log;
        log.listen(w);
        h.touchDown({480, 850});
        (viaParent ? parent : static_cast<Node*>(w))->removeFromParent();
        // Checked before the release, so the C has to come from the removal itself.
        EXPECT_EQ(log.text, "BC");
        EXPECT_FALSE(w->isHighlighted());
        h.touchUp({480, 850});
        EXPECT_EQ(log.text, "BC");
        // Back in the scene it takes a new touch as usual.
        if (w->getParent()) w->removeFromParent();
        // The widget must be without a parent here. When its parent was the one removed it was
        // still attached to it, hence the check just before.
        scene->addChild(w);
        h.tap({480, 850});
        EXPECT_EQ(log.text, "BCBEK");
        w->removeFromParent();
        w->release();
        parent->removeFromParent();
        parent->release();
    }
}

TEST_F(WidgetTouch, DisabledStaysBrightUnlessToldOtherwise) {
    Widget* w = makeWidget(scene);
    w->setEnabled(false);
    // Turning a widget off stops its touches but not its brightness, which has a switch of its
    // own.
    EXPECT_TRUE(w->isBright());
    w->setBright(false);
    EXPECT_FALSE(w->isBright());
    w->setEnabled(true);
    w->setBright(true);
    PhaseLog log;
    log.listen(w);
    h.tap({480, 850});
    EXPECT_EQ(log.text, "BEK");
}

TEST_F(WidgetTouch, SwallowingDecidesWhetherTheWidgetBehindHearsIt) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "front swallows" : "front lets through");
        Widget* back = makeWidget(scene);
        // Added later, so it lies in front. It covers x 400…600 and the back widget x 380…580, so
        // the tap at 480 falls on both.
        Widget* front = makeWidget(scene, {500, 850});
        front->setSwallowTouches(swallow);
        EXPECT_EQ(front->isSwallowTouches(), swallow);
        PhaseLog backLog, frontLog;
        backLog.listen(back);
        frontLog.listen(front);
        h.tap({480, 850});
        EXPECT_EQ(frontLog.text, "BEK");
        // The front widget gets its full BEK either way; the setting changes just what reaches the
        // one behind.
        EXPECT_EQ(backLog.text, swallow ? "" : "BEK");
        // Both go before the next round, or its tap would meet the leftover pair as well.
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(WidgetTouch, HitTestIsInWorldSpace) {
    // Parent scaled 2× and turned 90° clockwise about (480, 850): the 200 × 100 widget becomes
    // a 200-wide, 400-tall box there.
    Node* parent = Node::create();
    parent->setPosition(480, 850);
    parent->setScale(2);
    parent->setRotation(90);
    scene->addChild(parent);
    Widget* w = makeWidget(parent, {0, 0});
    // In the world the box spans x 380…580 and y 650…1050. 190 up is within the half height of
    // 200, and the next point lies near the lower left corner.
    EXPECT_TRUE(w->hitTest({480, 850 + 190}));
    EXPECT_TRUE(w->hitTest({480 - 90, 850 - 190}));
    // 150 to the side is past the half width of 100. Without the turn the half width would be 200
    // and this point would hit, so it shows that rotation counts.
    EXPECT_FALSE(w->hitTest({480 + 150, 850}));
    EXPECT_FALSE(w->hitTest({480, 850 + 210}));
    PhaseLog log;
    log.listen(w);
    h.tap({480, 850 + 150});
    h.tap({480 + 150, 850});
    // The first tap is inside the turned box and the second outside, so real touches agree with
    // hitTest.
    EXPECT_EQ(log.text, "BEK");
}

TEST_F(WidgetTouch, ClippingParentHidesWhatLiesOutsideIt) {
    Layout* panel = Layout::create();
    panel->setContentSize({200, 200});
    panel->setPosition(400, 800);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    // Half of the widget hangs out of the panel on the right (panel x 400…600).
    Widget* w = makeWidget(panel, {200, 100});
    PhaseLog log;
    log.listen(w);
    // The widget covers world x 500…700, so this point is on it but beyond the panel's edge at
    // 600, where it is clipped.
    h.tap({650, 900});
    EXPECT_EQ(log.text, "");
    h.tap({550, 900});
    EXPECT_EQ(log.text, "BEK");
    // Sliding out of the clip area counts as leaving the widget.
    h.drag({550, 900}, {650, 900}, 2);
    // The drag starts in the visible half and ends at x 650, still within the widget's own bounds;
    // the clipping alone turns the release into a C.
    EXPECT_EQ(log.text, "BEKBMC");
}

TEST_F(WidgetTouch, TakesTouchesAgainAfterBeingReAdded) {
    Widget* w = makeWidget(scene);
    // Holds the widget between leaving the scene and coming back. Once the scene has it again the
    // extra reference can go.
    w->retain();
    w->removeFromParent();
    scene->addChild(w);
    w->release();
    PhaseLog log;
    log.listen(w);
    h.tap({480, 850});
    EXPECT_EQ(log.text, "BEK");
}

TEST_F(WidgetTouch, CallbackMayRemoveTheWidget) {
    Widget* w = makeWidget(scene);
    int clicks = 0;
    w->addTouchEventListener([](Ref* sender, Widget::TouchEventType type) {
        // Removes the widget from inside its own callback, before the click has been sent. No
        // reference is held here, so the touch handling has to keep the widget alive until it is
        // done with it.
        if (type == Widget::TouchEventType::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    w->addClickEventListener([&clicks](Ref*) { ++clicks; });
    h.tap({480, 850});
    h.advanceFrames(1);
    // The click still arrives after the removal, and the second tap finds no widget to add
    // another.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(scene->getChildren().empty());
    h.tap({480, 850});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, SenderIsTheWidgetWithItsObjectId) {
    Widget* a = makeWidget(scene);
    // Covers y 1150…1250, clear of the first widget's 800…900, so each tap meets one widget.
    Widget* b = makeWidget(scene, {480, 1200});
    std::vector<uint64_t> ids;
    auto record = [&ids](Ref* sender, Widget::TouchEventType type) {
        // Recording just the BEGAN phase gives one id per tap, in the order of the taps.
        if (type == Widget::TouchEventType::BEGAN) ids.push_back(sender->getObjectId());
    };
    a->addTouchEventListener(record);
    b->addTouchEventListener(record);
    h.tap({480, 850});
    h.tap({480, 1200});
    // Stops the test if an id is missing, as the lines below index into the vector.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], a->getObjectId());
    EXPECT_EQ(ids[1], b->getObjectId());
    EXPECT_NE(ids[0], ids[1]);
}
