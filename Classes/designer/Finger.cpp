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

// Gone mid-press (the run ended): the touch is only let go, no screen hears a release.
Finger::~Finger() = default;

void Finger::down(const engine::Vec2& at) {
    up();
    m_touch = engine::Touch::create(m_touchId, at);
    if (!m_touch) return;
    send(engine::EventTouch::EventCode::Began, m_touch.get());
}

void Finger::moveTo(const engine::Vec2& at) {
    if (!m_touch) return;
    m_touch->moveTo(at);
    send(engine::EventTouch::EventCode::Moved, m_touch.get());
}

void Finger::up() {
    if (!m_touch) return;
    // Cleared first: a screen answering the release may start the next press.
    engine::RefPtr<engine::Touch> touch = std::move(m_touch);
    send(engine::EventTouch::EventCode::Ended, touch.get());
}
