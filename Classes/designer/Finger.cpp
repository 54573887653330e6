#include "designer/Finger.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

namespace {
void send(engine::EventTouch::EventCode code, engine::Touch* touch) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(code, touch);
}
}  // namespace

Finger::~Finger() {
    // Gone mid-press (the run ended): the touch is only let go, no screen hears a release.
    if (m_touch) m_touch->release();
}

void Finger::down(const engine::Vec2& at) {
    up();
    m_touch = engine::Touch::create(m_touchId, at);
    if (!m_touch) return;
    m_touch->retain();
    send(engine::EventTouch::EventCode::Began, m_touch);
}

void Finger::moveTo(const engine::Vec2& at) {
    if (!m_touch) return;
    m_touch->moveTo(at);
    send(engine::EventTouch::EventCode::Moved, m_touch);
}

void Finger::up() {
    if (!m_touch) return;
    // Cleared first: a screen answering the release may start the next press.
    engine::Touch* touch = m_touch;
    m_touch = nullptr;
    send(engine::EventTouch::EventCode::Ended, touch);
    touch->release();
}
