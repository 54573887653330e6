// Touch dispatch (priority, claiming, swallowing) and named custom events.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {
// Writes every touch callback into one string, so a test can compare order and recipients at once.
// An entry is the listener's name, a letter for the phase (b, m, e or c) and a space; an end also
// carries the x position, as in "Fe(10) ". The callbacks capture this object, so it must be alive
// whenever a touch is dispatched to them.
struct Recorder {
    std::string log;
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log += name + "b ";
            // The return value decides whether this listener claims the touch and so gets its
            // later phases.
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + "m "; };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            // The cast drops the fraction, which keeps the expected strings to whole numbers.
            log += name + "e(" + std::to_string(static_cast<int>(t->getLocation().x)) + ") ";
        };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log += name + "c "; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

// The front node has z-order 5 and the back one 0, so front comes first in touch order. The
// harness is declared first because members are built in order and the scene and nodes are created
// after it.
struct EventsFixture : ::testing::Test {
    Harness h;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    Recorder rec;
    void SetUp() override {
        h.runScene(scene);
        scene->addChild(back, 0);
        scene->addChild(front, 5);
    }
};
}  // namespace

TEST_F(EventsFixture, FrontMostNodeFirstAndSwallowingStopsTheRest) {
    // The back listener is registered first on purpose: the order must come from the scene graph,
    // not from registration.
    rec.listen(back, "B", true, false);
    rec.listen(front, "F", true, true);
    h.tap({10, 10});
    // F claims and swallows, so B sees neither the beginning nor the end of the touch.
    EXPECT_EQ(rec.log, "Fb Fe(10) ");
}

TEST_F(EventsFixture, NonSwallowingClaimLetsOthersClaimToo) {
    rec.listen(back, "B", true, false);
    rec.listen(front, "F", true, false);
    h.drag({0, 0}, {30, 0}, 1);
    // The beginning goes front to back, yet the expected string has B before F for the move and
    // the end. A change to the order of follow-ups shows up here.
    EXPECT_EQ(rec.log, "Fb Bb Bm Fm Be(30) Fe(30) ");
}

TEST_F(EventsFixture, AReleaseFarAwayStillReachesTheClaimerAsEnded) {
    rec.listen(front, "F", true, true);
    h.touchDown({10, 10});
    // No position is tested once a touch is claimed: the move and the release go to F however far
    // they are from where it began, and the release counts as ended, not cancelled.
    h.touchMove({900, 1600});
    h.touchUp({950, 1700});
    EXPECT_EQ(rec.log, "Fb Fm Fe(950) ");
}

TEST_F(EventsFixture, ListenerThatDoesNotClaimGetsNoFollowUps) {
    rec.listen(front, "F", false, false);
    rec.listen(back, "B", true, false);
    h.drag({0, 0}, {5, 5}, 1);
    // F is asked first and declines, so only its "Fb" appears; B claims and gets the rest.
    EXPECT_EQ(rec.log, "Fb Bb Bm Be(5) ");
}

// Negative priorities run before the scene graph listeners and positive ones after them. They are
// added as late, early, graph, so insertion order alone would give a different string.
TEST_F(EventsFixture, FixedPrioritiesWrapTheSceneGraph) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    std::string order;
    auto make = [&](const std::string& n) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&order, n](Touch*, Event*) {
            order += n;
            // Declining lets the touch travel on, so all three get to record themselves.
            return false;
        };
        return l;
    };
    dispatcher->addEventListenerWithFixedPriority(make("late"), 10);
    dispatcher->addEventListenerWithFixedPriority(make("early"), -10);
    dispatcher->addEventListenerWithSceneGraphPriority(make("graph"), front);
    h.tap({1, 1});
    EXPECT_EQ(order, "earlygraphlate");
}

TEST_F(EventsFixture, ListenersOfARemovedNodeAreGone) {
    rec.listen(front, "F", true, true);
    rec.listen(back, "B", true, true);
    // F would swallow the touch if it were still registered, so B receiving it proves that F's
    // listener went with its node.
    front->removeFromParent();
    h.tap({1, 1});
    EXPECT_EQ(rec.log, "Bb Be(1) ");
}

TEST_F(EventsFixture, CustomEventsReachExactlyTheirListeners) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int a = 0, b = 0;
    void* seen = nullptr;
    dispatcher->addCustomEventListener("adstirVideoOnReward", [&](EventCustom* e) {
        ++a;
        seen = e->getUserData();
    });
    dispatcher->addCustomEventListener("adstirVideoOnFinished", [&](EventCustom*) { ++b; });
    int payload = 3;
    dispatcher->dispatchCustomEvent("adstirVideoOnReward", &payload);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The listener sees the very pointer that was passed to the dispatch.
    EXPECT_EQ(seen, &payload);
    // Removal goes by event name: the next dispatch of this name leaves a at 1, while the other
    // name still reaches its listener.
    dispatcher->removeCustomEventListeners("adstirVideoOnReward");
    dispatcher->dispatchCustomEvent("adstirVideoOnReward");
    dispatcher->dispatchCustomEvent("adstirVideoOnFinished");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(EventsFixture, AListenerRemovedDuringDispatchIsNotCalledLater) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int second = 0;
    EventListenerCustom* victim = nullptr;
    // victim is captured by reference because it is assigned only on the next line, before the
    // dispatch runs this callback. The dispatcher must then skip a listener that was still
    // registered when the dispatch began.
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { dispatcher->removeEventListener(victim); });
    victim = dispatcher->addCustomEventListener("e", [&](EventCustom*) { ++second; });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(second, 0);
}
