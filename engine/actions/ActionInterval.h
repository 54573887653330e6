// Interval actions: composites (sequence, spawn, repeat) and property tweens (move, rotate, scale, fade).
#pragma once

#include <vector>

#include "actions/Action.h"
#include "core/RefPtr.h"
#include "core/Types.h"

namespace engine {

/// Runs its actions one after another; leftover time of one step flows into the next action.
class Sequence : public ActionInterval {
public:
    /// Null entries are skipped, so a trailing nullptr is harmless.
    template <typename... A>
    static Sequence* create(A*... actions) {
        // The cast brings pointers of different action classes to one type for the list, in
        // argument order. It is checked at compile time: a RepeatForever is an Action but no
        // FiniteTimeAction, so it cannot be a step here.
        return createWithVector(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

/// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... A>
    static Spawn* create(A*... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Children can be shorter than the whole, so each needs its own mark: with lengths of 1 and 3
    // seconds, the first is over at t = 1/3.
    std::vector<bool> m_finished;
};

/// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // A total above zero leaves the end to the base class. With a total of zero, time cannot tell
    // the rounds apart, so the count decides: 3 times needs m_done to reach 3, and 0 times is done
    // at once, as 0 >= 0.
    bool isDone() const override { return m_total > 0 ? ActionInterval::isDone() : m_done >= m_times; }
    void step(float dt) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned int m_times = 1;
    unsigned int m_done = 0;
    double m_total = 0;
};

/// Restarts an interval action for ever; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // ActionManager::update() drops an action once this is true, so this one runs until something
    // removes it.
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    RefPtr<ActionInterval> m_inner;
};

// Only spends time: it declares no update of its own. Inside a Sequence it makes a gap between two
// steps.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

/// Moves by a delta; moves made by others at the same time add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start, m_previous;
};

// Declares no update, so its motion is MoveBy::update() working on the protected fields; only the
// start differs, where the target's position at that moment is within reach.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 m_end;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_delta = 0, m_start = 0;
};

/// Rotates to an angle the short way round.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;

private:
    // Kept apart from m_delta, because the turn depends on the angle the target has when the
    // action starts: from 10 to 350 the short way is −20, not 340.
    float m_end = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Reuses init and update of ScaleTo. Its own create overloads hide the inherited ones, so
// ScaleBy::create returns a ScaleBy.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    float m_byX = 1, m_byY = 1;
    friend class ScaleTo;
};

// Opacity is a byte, 0 to 255. A larger int passed in is converted modulo 256 on the way: 256
// arrives as 0 and would fade the target out.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_end = 255, m_start = 255;
};

// Adds no state and no override; once created it runs exactly as a FadeTo.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_end, m_start;
};

}  // namespace engine
