/*
 * Holds the effects of the instant actions, each applied in update. ActionInstant::step calls
 * update once and then sets m_done, while Sequence, Spawn and Repeat call update directly and
 * leave m_done false.
 */
#include "actions/ActionInstant.h"

#include "core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return createWithInit<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    return true;
}
void CallFunc::update(float) {
    // Blocks a second run after a step, yet lets Repeat call the function once per round. An empty
    // function is skipped, as invoking it would throw.
    if (m_done || !m_fn) return;
    // Copy first: the call may stop this very action.
    auto fn = m_fn;
    fn();
}

Show* Show::create() { return createWithInit<Show>(); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return createWithInit<Hide>(); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return createWithInit<RemoveSelf>(); }
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParent();
}

Place* Place::create(const Vec2& position) { return createWithInit<Place>(position); }
bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

}  // namespace engine
