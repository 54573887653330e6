/*
 * Keeps the clock of a timed action: each step adds dt to the elapsed time and passes the
 * resulting progress, from 0 to 1, to update.
 */
#include "actions/Action.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // A zero duration ends here, so the division below never sees it.
    if (isDone() || m_duration <= 0) {
        update(1);
        return;
    }
    update(static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0)));
}

}  // namespace engine
