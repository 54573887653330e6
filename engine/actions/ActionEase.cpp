/*
 * Runs an inner interval action on bent progress: the wrapper copies the inner duration, keeps the
 * clock itself and sends each progress value through the chosen curve into the inner update(),
 * never stepping the inner action.
 */
#include "actions/ActionEase.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, TweenType type) { return createWithInit<ActionEase>(action, type); }

bool ActionEase::init(ActionInterval* action, TweenType type) {
    if (!action) return false;
    m_inner = action;
    m_type = type;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() = default;

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_target) m_inner->update(tween(m_type, t));
}

}  // namespace engine
