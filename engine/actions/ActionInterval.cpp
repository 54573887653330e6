/*
 * Implements the actions that take time, both those that combine other actions and those that
 * change one property of a node. Init fixes the length, startWithTarget records the node's state,
 * and update turns progress into a value computed from that record. Sequence, Spawn and Repeat
 * turn their progress back into seconds or rounds and drive their children by startWithTarget,
 * update and stop, while RepeatForever steps its child's own clock. A child's effect may stop the
 * whole action, which clears m_target, so the loops check it again before going on.
 */
#include "actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "core/Node.h"

namespace engine {
namespace {
// The steps kept, null ones left out.
void keepAll(std::vector<RefPtr<FiniteTimeAction>>& out, const std::vector<FiniteTimeAction*>& in) {
    for (FiniteTimeAction* a : in)
        if (a) out.emplace_back(a);
}
}  // namespace

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    keepAll(m_actions, actions);
    // m_starts[i] is the sum of the durations before step i: durations 0.5, 0 and 1 give starts 0,
    // 0.5 and 0.5 and a length of 1.5. Nulls are gone by now, so the indices of both vectors
    // match.
    double t = 0;
    for (const auto& a : m_actions) {
        m_starts.push_back(t);
        t += a->getDuration();
    }
    return initWithDuration(static_cast<float>(t));
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Earlier steps were stopped by update and later ones never started, so the current step alone
    // may still need it.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Walk forward from the current action: finish every action whose end has passed, then
    // give the one in progress its share of the time.
    double now = t >= 1 ? m_duration : t * static_cast<double>(m_duration);
    while (m_current < m_actions.size()) {
        if (!m_target) return;
        FiniteTimeAction* a = m_actions[m_current].get();
        double start = m_starts[m_current], d = a->getDuration();
        if (now + kActionEpsilon < start) return;
        if (!m_currentStarted) {
            a->startWithTarget(m_target);
            m_currentStarted = true;
        }
        // Progress 1 ends every remaining step whatever the rounding, and testing d <= 0 first
        // keeps zero out of the division below. With durations 0.5 and 1, progress 0.4 is 0.6 s:
        // the first step gets update(1) and stop, then the second gets (0.6 - 0.5) / 1 = 0.1.
        bool finishes = d <= 0 || now + kActionEpsilon >= start + d || t >= 1;
        if (!finishes) {
            a->update(static_cast<float>((now - start) / d));
            return;
        }
        a->update(1);
        a->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) { return createWithInit<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    keepAll(m_actions, actions);
    float d = 0;
    // The longest child sets the length; without children it stays 0.
    for (const auto& a : m_actions) d = std::max(d, a->getDuration());
    return initWithDuration(d);
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on every start, or a second round under Repeat would skip the children that finished
    // in the first.
    m_finished.assign(m_actions.size(), false);
    for (const auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t >= 1 ? m_duration : t * static_cast<double>(m_duration);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i] || !m_target) continue;
        FiniteTimeAction* a = m_actions[i].get();
        double d = a->getDuration();
        // Each child runs on its own length: in a 2 s spawn at progress 0.2, a 0.5 s child gets
        // 0.4 / 0.5 = 0.8.
        if (d <= 0 || now + kActionEpsilon >= d || t >= 1) {
            a->update(1);
            a->stop();
            m_finished[i] = true;
        } else {
            a->update(static_cast<float>(now / d));
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) { return createWithInit<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    m_inner = action;
    m_times = times;
    // A total of 0 means an instant inner action or no rounds at all; step() then bypasses the
    // clock.
    m_total = static_cast<double>(action->getDuration()) * times;
    return initWithDuration(static_cast<float>(m_total));
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    // With zero rounds the inner action is never started, and stop() leaves it alone by the same
    // count.
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (m_done < m_times) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    if (m_total > 0) {
        ActionInterval::step(dt);
        return;
    }
    // Repeating something instant: every round happens now.
    while (m_done < m_times && m_target) {
        m_inner->update(1);
        m_inner->stop();
        if (++m_done < m_times) m_inner->startWithTarget(m_target);
    }
}

void Repeat::update(float t) {
    // Progress measured in rounds: 3 rounds at 0.5 make 1.5, so one round is completed and the
    // next gets 0.5. A long frame may complete several rounds, each still receiving its update(1).
    double rounds = t >= 1 ? m_times : t * static_cast<double>(m_times);
    while (m_done < m_times && rounds + kActionEpsilon >= m_done + 1.0) {
        if (!m_target) return;
        m_inner->update(1);
        m_inner->stop();
        if (++m_done < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_done < m_times && m_target) m_inner->update(static_cast<float>(rounds - m_done));
}

RepeatForever* RepeatForever::create(ActionInterval* action) { return createWithInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    // No length is computed here, since step() relies on the inner action's own clock.
    m_inner = action;
    return true;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    if (!m_inner->isDone() || !m_target) return;
    // Carry the time past the end into the next round, so rounds stay on the frame grid.
    double over = std::max(0.0, m_inner->getElapsed() - m_inner->getDuration());
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // If a 0.5 s round ends with its clock at 0.51, the next begins 0.01 s in. One extra step is
    // made per call, so an overrun longer than a round is not split up here.
    if (over > kActionEpsilon && m_inner->getDuration() > 0) m_inner->step(static_cast<float>(over));
}

DelayTime* DelayTime::create(float duration) { return createWithInit<DelayTime>(duration); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createWithInit<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // m_previous is the position this action last wrote; update compares the node with it to find
    // moves made by others.
    m_start = m_previous = target->getPosition();
}
void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever else moved the node since our last step is kept.
    Vec2 current = m_target->getPosition();
    // If we left the node at x 10 and something else put it at 13, the start shifts by 3, so two
    // moves running together add up.
    m_start += current - m_previous;
    Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createWithInit<MoveTo>(duration, position); }
bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, since the node's position is not known at init. Repeated with the
    // node already there, the delta is zero.
    m_delta = m_end - target->getPosition();
}

RotateBy* RotateBy::create(float duration, float degrees) { return createWithInit<RotateBy>(duration, degrees); }
bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike MoveBy, update works from this value alone, so a rotation set by others meanwhile is
    // overwritten.
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateTo* RotateTo::create(float duration, float degrees) { return createWithInit<RotateTo>(duration, degrees); }
bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    float start = std::fmod(target->getRotation(), 360.0f);
    m_start = start;
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20, and
    // the node ends at 370, the same heading as 10. The fmod keeps the difference within one turn,
    // so a single correction is enough.
    float diff = std::fmod(m_end - start, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    m_delta = diff;
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createWithInit<ScaleTo>(duration, sx, sy); }
bool ScaleTo::init(float duration, float sx, float sy) {
    m_endX = sx;
    m_endY = sy;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ScaleBy* a = new ScaleBy();
    // The factors serve as end scales only until startWithTarget replaces them.
    a->init(duration, sx, sy);
    a->m_byX = sx;
    a->m_byY = sy;
    a->autorelease();
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Relative to the scale at each start, so repeated rounds compound: a factor of 2 takes 1 to
    // 2, then to 4.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createWithInit<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!m_target) return;
    float v = m_start + (static_cast<float>(m_end) - m_start) * t;
    // An easing curve can push progress past 1: from 0 to 255 at 1.1 gives 280.5, which must be
    // held at 255 before the narrowing cast.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    // Only the end is fixed here; the fade begins at the node's opacity when started, not at 0.
    a->init(duration, 255);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->init(duration, 0);
    a->autorelease();
    return a;
}

TintTo* TintTo::create(float duration, const Color3B& color) { return createWithInit<TintTo>(duration, color); }
bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintTo::update(float t) {
    if (!m_target) return;
    // The subtraction is done in int, so a falling channel works: from 200 to 100 at 0.25 gives
    // 200 - 25 = 175.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    m_target->setColor({mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b)});
}

}  // namespace engine
