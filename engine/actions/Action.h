// Actions change a node over time. The ActionManager steps them once per frame.
#pragma once

#include "core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts running on target (also on every restart by Repeat).
    virtual void startWithTarget(Node* target) { m_target = m_originalTarget = target; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const = 0;
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies progress t in [0,1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

/// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

/// Frame times are sums of 1/60 s steps; this slack makes "0.5 s" finish on exactly frame 30.
constexpr double kActionEpsilon = 1e-6;

/// Runs for a duration; update(t) gets elapsed / duration, and exactly 1 on its last step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_elapsed + kActionEpsilon >= m_duration; }
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);
    double m_elapsed = 0;
};

/// Happens at once: its first step applies it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        m_done = false;
    }
    bool isDone() const override { return m_done; }
    void step(float dt) override {
        (void)dt;
        update(1);
        m_done = true;
    }

protected:
    bool m_done = false;
};

}  // namespace engine
