/*
 * Loads a popup's layout, wires its buttons and runs its show and hide animations, while a static
 * count decides when the global popup flag may clear. loadLayout() must come first, since the
 * lookups, buttons and animations work on the m_layout and m_popAnim it sets. showWith() and
 * hideWith() both go through play(), whose end callback gives the keys back or finishes the
 * hiding.
 */
#include "ui/PopupBase.h"

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "state/GameManager.h"

PopupBase::PopupBase(std::string layoutPath, std::string showName, std::string hideName)
    : m_game(GameManager::sharedGameManager()),
      m_layoutPath(std::move(layoutPath)),
      m_showName(std::move(showName)),
      m_hideName(std::move(hideName)) {}

int PopupBase::s_flagHolders = 0;

PopupBase::~PopupBase() { releaseFlag(); }

// The callback holds only a weak reference, so it neither keeps the popup alive nor touches a
// destroyed one. fn gets the live popup as an argument and need not capture this.
std::function<void(int)> PopupBase::guarded(std::function<void(PopupBase*, int)> fn) {
    return [self = engine::WeakRef<PopupBase>(this), fn = std::move(fn)](int value) {
        if (PopupBase* popup = self.get()) fn(popup, value);
    };
}

void PopupBase::onExit() {
    // Taken away mid-animation (the scene changed): the last frame will never come.
    releaseFlag();
    engine::Node::onExit();
}

bool PopupBase::loadLayout() {
    m_layout = engine::CSLoader::createNode(m_layoutPath);
    if (!m_layout) {
        engine::log("popup: layout %s not found", m_layoutPath.c_str());
        return false;
    }
    addChild(m_layout);
    m_popAnim = m_layout->getChildByName("pop_anim");
    return true;
}

engine::Node* PopupBase::findInPop(const std::string& name) const {
    engine::Node* from = m_popAnim ? m_popAnim : m_layout;
    return from ? from->getChildByName("//" + name) : nullptr;
}

void PopupBase::setText(const std::string& name, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInPop(name))) label->setString(text);
}

void PopupBase::registerButton(int key, const std::string& name, std::function<void()> action) {
    addBtnDefaultInfo(key, m_popAnim ? m_popAnim : m_layout, name);
    registerBtnFuncEnded(key, [action = std::move(action)](engine::Ref*, TouchType) { action(); });
}

void PopupBase::setTouchable(int key, bool touchable) {
    if (engine::ui::Widget* button = getButton(key)) button->setTouchEnabled(touchable);
}

void PopupBase::setTouchable(std::initializer_list<int> keys, bool touchable) {
    for (int key : keys) setTouchable(key, touchable);
}

// Each popup counts once, however often it calls this. With two popups holding the flag the count
// is 2; the first to close brings it to 1 and the flag stays set, the second brings it to 0 and
// clears it.
void PopupBase::takeFlag() {
    m_game->setIsPopShow(true);
    if (m_holdsFlag) return;
    m_holdsFlag = true;
    ++s_flagHolders;
}

// The end of hiding, onExit() and the destructor may all come here for one popup; m_holdsFlag
// makes the later calls do nothing.
void PopupBase::releaseFlag() {
    if (!m_holdsFlag) return;
    m_holdsFlag = false;
    if (--s_flagHolders <= 0) {
        s_flagHolders = 0;
        m_game->setIsPopShow(false);
    }
}

void PopupBase::runOnHide() {
    if (m_onHide) m_onHide();
}

void PopupBase::play(const std::string& name, std::function<void()> atEnd) {
    m_layout->stopAllActions();
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(m_layoutPath);
    if (!timeline || !timeline->IsAnimationInfoExists(name)) {
        // A missing animation still counts as finished, so the keys come back to life and a hide
        // completes.
        if (atEnd) atEnd();
        return;
    }
    m_layout->runAction(timeline);
    timeline->setLastFrameCallFunc(std::move(atEnd));
    timeline->play(name, false);
}

void PopupBase::showWith(const std::string& name, std::initializer_list<int> deadKeys) {
    if (!m_layout) return;
    setTouchable(deadKeys, false);
    m_layout->setVisible(true);
    takeFlag();
    // Copied because the initializer list's array is gone by the time the animation ends.
    std::vector<int> keys(deadKeys);
    play(name, [this, keys] {
        for (int key : keys) setTouchable(key, true);
    });
}

void PopupBase::hideWith(const std::string& name, std::function<void()> atEnd) {
    if (!m_layout) return;
    play(name, [this, atEnd = std::move(atEnd)] {
        m_layout->setVisible(false);
        releaseFlag();
        if (atEnd) atEnd();
    });
}
