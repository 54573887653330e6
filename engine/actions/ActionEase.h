// Eased interval actions: the inner action sees eased progress.
#pragma once

#include "actions/Action.h"
#include "core/RefPtr.h"
#include "actions/Tween.h"

namespace engine {

// The base class keeps the time, so the inner action sees just start, update and stop calls. It
// holds a single target, so don't run the same inner action elsewhere at the same time.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* action, TweenType type);
    // Refuses a null action, because startWithTarget and stop use the inner one unchecked. The
    // duration is copied here, so later changes to the inner action's length go unnoticed.
    bool init(ActionInterval* action, TweenType type);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // The curve's value is passed on unclamped. Sequence, Spawn and Repeat take a progress of 1 or
    // more as their end, so a curve that reaches 1 early finishes them early.
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
    TweenType m_type = TweenType::Linear;
};

/// The named eases the game uses most; any other curve goes through ActionEase::create.
struct EaseExponentialOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::ExpoOut); }
};
struct EaseExponentialIn {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::ExpoIn); }
};
struct EaseExponentialInOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::ExpoInOut); }
};
struct EaseSineOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::SineOut); }
};
struct EaseSineIn {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::SineIn); }
};
struct EaseSineInOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::SineInOut); }
};
struct EaseBackOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::BackOut); }
};
struct EaseBounceOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::BounceOut); }
};
struct EaseElasticOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, TweenType::ElasticOut); }
};

}  // namespace engine
