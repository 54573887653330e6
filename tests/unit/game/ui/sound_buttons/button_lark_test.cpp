// ButtonLark and its adapter: one press at a time, the half-second lock after a release, the
// press look, canceled slides, locking, the lock cleared when a screen goes away, and wrappers
// that outlive the layouts they were bound to.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/ui/Button.h"
#include "state/SoundManager.h"
#include "support/Harness.h"
#include "ui/ButtonLark.h"
#include "ui/ButtonLarkAdapter.h"

using engine::Vec2;
using engine::ui::Button;
using Kind = engine::SilentAudioBackend::Kind;

namespace {
const std::string kDir = std::string(PELTO_FIXTURES) + "/ui/";
const Vec2 kA(300, 850), kB(660, 850), kAway(300, 1400);

class ButtonLarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = engine::AudioEngine::useSilentBackend();
        SoundManager::getInstance()->reset();
        h.runScene(scene);
        root = engine::Node::create();
        scene->addChild(root);
        engine::Node* panel = engine::Node::create();
        root->addChild(panel);
        a = addButton(panel, "btn_a", kA);
        b = addButton(panel, "btn_b", kB);
        adapter = std::make_unique<ButtonLarkAdapter<int>>();
        adapter->addBtnDefaultInfo(0, root, "//btn_a");
        adapter->addBtnDefaultInfo(1, root, "//btn_b");
        adapter->registerBtnFuncEnded(0, [this](engine::Ref*, ButtonLark::TouchType) { log += "a"; });
        adapter->registerBtnFuncEnded(1, [this](engine::Ref*, ButtonLark::TouchType) { log += "b"; });
    }
    void TearDown() override {
        adapter.reset();
        engine::AudioEngine::end();
    }
    Button* addButton(engine::Node* parent, const std::string& name, const Vec2& at) {
        Button* button = Button::create(kDir + "btn_normal.png");
        button->setName(name);
        button->setPosition(at);
        parent->addChild(button);
        return button;
    }
    size_t taps() const { return rec->requests(Kind::PlayEffect).size(); }
    void touch(engine::EventTouch::EventCode code, engine::Touch* t) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(code, t);
    }

    testsupport::Harness h;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* root = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::unique_ptr<ButtonLarkAdapter<int>> adapter;
    engine::SilentAudioBackend* rec = nullptr;
    std::string log;
};

TEST_F(ButtonLarkTest, TapPlaysTheTapSoundAndRunsTheHandler) {
    h.tap(kA);
    EXPECT_EQ(log, "a");
    auto played = rec->requests(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].path.find("res/snd/se/se_tap.mp3"), std::string::npos);
    // The tap sound was loaded when the button was registered.
    EXPECT_FALSE(rec->requests(Kind::Preload).empty());
}

TEST_F(ButtonLarkTest, TapsWithinHalfASecondAreRefusedOnEveryButton) {
    h.tap(kA);
    h.advanceSeconds(0.2);
    h.tap(kA);
    h.tap(kB);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(taps(), 1u);
    h.advanceSeconds(0.6);
    h.tap(kA);
    h.tap(kB);  // right after a's tap: locked again
    EXPECT_EQ(log, "aa");
    h.advanceSeconds(0.6);
    h.tap(kB);
    EXPECT_EQ(log, "aab");
}

TEST_F(ButtonLarkTest, SecondFingerOnAnotherButtonIsIgnored) {
    engine::Touch* first = engine::Touch::create(1, kA);
    engine::Touch* second = engine::Touch::create(2, kB);
    touch(engine::EventTouch::EventCode::Began, first);
    touch(engine::EventTouch::EventCode::Began, second);
    touch(engine::EventTouch::EventCode::Ended, second);
    EXPECT_EQ(log, "");
    EXPECT_EQ(b->getOpacity(), 255);
    touch(engine::EventTouch::EventCode::Ended, first);
    EXPECT_EQ(log, "a");
}

TEST_F(ButtonLarkTest, PressLookDimsAndSinksUntilRelease) {
    h.touchDown(kA);
    EXPECT_EQ(a->getOpacity(), 127);
    EXPECT_FLOAT_EQ(a->getPositionY(), kA.y - 10);
    h.touchUp(kA);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_FLOAT_EQ(a->getPositionY(), kA.y);
}

TEST_F(ButtonLarkTest, SlideOffCancelsWithoutTheTapSound) {
    std::string phases;
    adapter->registerBtnFuncCanceld(0, [&](engine::Ref*, ButtonLark::TouchType) { phases += "C"; });
    h.touchDown(kA);
    h.touchMove(kAway);
    h.touchUp(kAway);
    EXPECT_EQ(phases, "C");
    EXPECT_EQ(log, "");
    EXPECT_EQ(taps(), 0u);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_FLOAT_EQ(a->getPositionY(), kA.y);
    // A cancel locks for the interval too.
    h.tap(kB);
    EXPECT_EQ(log, "");
    h.advanceSeconds(0.6);
    h.tap(kB);
    EXPECT_EQ(log, "b");
}

TEST_F(ButtonLarkTest, RegisterBtnFuncHearsEveryPhase) {
    std::string phases;
    adapter->registerBtnFunc(0, [&](engine::Ref*, ButtonLark::TouchType t) {
        static const char kLetters[] = "BMEC";
        phases += kLetters[static_cast<int>(t)];
    });
    h.touchDown(kA);
    h.touchMove(kA + Vec2(5, 0));
    h.touchUp(kA + Vec2(5, 0));
    EXPECT_EQ(phases, "BME");
}

TEST_F(ButtonLarkTest, UnknownKeysAndNamesDoNothing) {
    adapter->registerBtnFuncEnded(9, [&](engine::Ref*, ButtonLark::TouchType) { log += "x"; });
    EXPECT_FALSE(adapter->hasButton(9));
    EXPECT_EQ(adapter->getButton(9), nullptr);
    ButtonLark* missing = adapter->addBtnDefaultInfo(2, root, "//btn_none");
    EXPECT_TRUE(adapter->hasButton(2));
    EXPECT_EQ(missing->getButton(), nullptr);
    missing->lock(true);
    missing->unlock();
    missing->action(ButtonLark::kPush);
    EXPECT_EQ(adapter->getButton(0), a);
}

TEST_F(ButtonLarkTest, LockDimsAndDisables) {
    ButtonLark* lark = adapter->getButtonLark(0);
    lark->lock(false);
    EXPECT_EQ(a->getColor(), engine::Color3B(127, 127, 127));
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(a->isBright());
    h.tap(kA);
    EXPECT_EQ(log, "");
    lark->lock(true);
    EXPECT_FALSE(a->isBright());
    EXPECT_FALSE(a->isTouchEnabled());
    lark->unlock();
    EXPECT_EQ(a->getColor(), engine::Color3B::white());
    EXPECT_TRUE(a->isEnabled() && a->isBright() && a->isTouchEnabled());
    h.tap(kA);
    EXPECT_EQ(log, "a");
}

TEST_F(ButtonLarkTest, ScreenGoneDuringTheDelayLeavesNoLock) {
    h.tap(kA);
    EXPECT_NE(ButtonLark::getPushID(), 0u);
    // The screen's root goes (its delayed unlock with it) and so does its adapter.
    root->removeFromParent();
    adapter.reset();
    EXPECT_EQ(ButtonLark::getPushID(), 0u);
    EXPECT_FALSE(ButtonLark::getEnded());

    engine::Node* next = engine::Node::create();
    scene->addChild(next);
    Button* c = addButton(next, "btn_c", kB);
    ButtonLarkAdapter<std::string> other;
    other.addBtnDefaultInfo("c", next, "btn_c");
    other.registerBtnFuncEnded("c", [&](engine::Ref*, ButtonLark::TouchType) { log += "c"; });
    h.tap(kB);
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(other.getButton("c"), c);
}

TEST_F(ButtonLarkTest, RebindingAKeyMovesItToTheNewWidget) {
    adapter->addBtnDefaultInfo(0, root, "//btn_b");
    adapter->registerBtnFuncEnded(0, [&](engine::Ref*, ButtonLark::TouchType) { log += "0"; });
    h.tap(kA);  // the old widget no longer belongs to key 0
    h.advanceSeconds(0.6);
    h.tap(kB);
    EXPECT_EQ(log, "0");
}

TEST_F(ButtonLarkTest, HandlerMayDropTheAdapterThatHoldsIt) {
    adapter->registerBtnFuncEnded(0, [this](engine::Ref*, ButtonLark::TouchType) {
        log += "a";
        adapter.reset();
    });
    h.tap(kA);
    EXPECT_EQ(log, "a");
    h.advanceSeconds(0.6);
    EXPECT_EQ(ButtonLark::getPushID(), 0u);
}

// A popup's layout rebuilt on every open: the old root is freed, then the key is bound again.
TEST_F(ButtonLarkTest, KeyReboundAfterItsLayoutWasFreed) {
    auto buildPopup = [&] {
        engine::Node* popup = engine::Node::create();
        popup->setName("popup");
        addButton(popup, "btn_close", kB);
        scene->addChild(popup);
        adapter->addBtnDefaultInfo(7, popup, "//btn_close");
        adapter->registerBtnFuncEnded(7, [&](engine::Ref*, ButtonLark::TouchType) { log += "c"; });
        return popup;
    };
    buildPopup()->removeFromParent();
    h.advanceFrames(1);  // drains the pool: the first popup is gone
    engine::Node* second = buildPopup();
    h.tap(kB);
    EXPECT_EQ(log, "c");
    EXPECT_EQ(adapter->getButton(7)->getParent(), second);
    second->removeFromParent();
    h.advanceFrames(1);
    EXPECT_EQ(adapter->getButton(7), nullptr);
    adapter->getButtonLark(7)->lock(true);  // nothing to lock, nothing read
}

// The close button's handler takes its own layout away, as every popup's close does.
TEST_F(ButtonLarkTest, HandlerMayRemoveItsOwnRoot) {
    h.advanceFrames(1);  // the scene alone holds the root now, so removing it frees it
    adapter->registerBtnFuncEnded(0, [this](engine::Ref*, ButtonLark::TouchType) {
        log += "a";
        root->removeFromParent();
        root = nullptr;
    });
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    addButton(other, "btn_c", kB);
    adapter->addBtnDefaultInfo(2, other, "btn_c");
    adapter->registerBtnFuncEnded(2, [&](engine::Ref*, ButtonLark::TouchType) { log += "c"; });
    h.tap(kA);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(adapter->getButton(0), nullptr);
    // The half-second lock still ends although the node that would have timed it is gone.
    h.tap(kB);
    EXPECT_EQ(log, "a");
    h.advanceSeconds(0.6);
    h.tap(kB);
    EXPECT_EQ(log, "ac");
}

// A handler that re-binds its own key (a popup rebuilding itself) replaces the handler that runs.
TEST_F(ButtonLarkTest, HandlerMayRebindItsOwnKey) {
    // Captures beyond the small-string buffer, so a freed handler shows under the sanitizer.
    std::string mark = "handler still alive after re-binding its own key";
    adapter->registerBtnFuncEnded(0, [this, mark](engine::Ref*, ButtonLark::TouchType) {
        adapter->addBtnDefaultInfo(0, root, "//btn_a");
        adapter->registerBtnFuncEnded(0, [this](engine::Ref*, ButtonLark::TouchType) { log += "2"; });
        log += mark;
    });
    h.tap(kA);
    EXPECT_EQ(log, mark);
    h.advanceSeconds(0.6);
    h.tap(kA);
    EXPECT_EQ(log, mark + "2");
}

// The finger is still down when the button's layout leaves (a timer closed the popup, the
// scene changed): the press is called off and every other button still works.
TEST_F(ButtonLarkTest, PressedButtonLeavingTheSceneFreesThePress) {
    std::string phases;
    adapter->registerBtnFuncCanceld(0, [&](engine::Ref*, ButtonLark::TouchType) { phases += "C"; });
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    addButton(other, "btn_c", kB);
    ButtonLarkAdapter<std::string> next;
    next.addBtnDefaultInfo("c", other, "btn_c");
    next.registerBtnFuncEnded("c", [&](engine::Ref*, ButtonLark::TouchType) { log += "c"; });
    h.touchDown(kA);
    root->removeFromParent();
    h.touchUp(kA);
    EXPECT_EQ(phases, "C");
    EXPECT_EQ(log, "");
    EXPECT_EQ(taps(), 0u);
    h.advanceSeconds(0.6);
    h.tap(kB);
    EXPECT_EQ(log, "c");
}

// A pressed widget left behind by a re-binding still lets go of the press when it finishes.
TEST_F(ButtonLarkTest, ReboundWhilePressedDoesNotHoldThePress) {
    h.touchDown(kA);
    adapter->addBtnDefaultInfo(0, root, "//btn_b");
    h.touchUp(kA);
    EXPECT_EQ(ButtonLark::getPushID(), 0u);
    h.tap(kB);
    EXPECT_EQ(taps(), 1u);
}

}  // namespace
