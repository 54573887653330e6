// One finger on the screen for scripted play: touches sent through the event dispatcher as the
// window sends the mouse, so screens and stages see what a player's finger would give them.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/core/Types.h"

class Finger {
public:
    explicit Finger(int touchId) : m_touchId(touchId) {}
    ~Finger();
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    /// Puts the finger down (lifting it first where it still is).
    void down(const engine::Vec2& at);
    void moveTo(const engine::Vec2& at);
    /// Lifts the finger where it is; nothing when it is not down.
    void up();
    bool isDown() const { return m_touch != nullptr; }

private:
    int m_touchId;
    engine::RefPtr<engine::Touch> m_touch;
};
