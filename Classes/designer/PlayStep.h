// One step of a scripted play: begun once, asked every frame whether it is done, ended once. The
// screen tour and the session player are lists of them, run one after the other by a StepRunner;
// the finger steps send touches through the event dispatcher, as the window sends the mouse.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"

struct PlayStep {
    /// Runs once when the step starts.
    std::function<void()> begin;
    /// Asked every frame from the start (frames since then); the step ends when true. None: the
    /// step ends in the frame it begins.
    std::function<bool(int frames)> done;
    /// Runs once when the step ends.
    std::function<void()> end;

    /// Lets the game run for that long (1/60 s frames).
    static PlayStep wait(double seconds);
    /// Waits until `ready` says so, at most `seconds` (then logs and goes on).
    static PlayStep waitFor(std::function<bool()> ready, double seconds);
    /// A finger on the middle of a node, down for one frame. `path` is a ScreenQuery::visible
    /// path; nothing is tapped (one log line) when no such node is visible.
    static PlayStep tap(const std::string& path);
    /// A finger pressed at `from`, moved to `to` over `frames` frames (one move a frame), lifted.
    static PlayStep drag(const engine::Vec2& from, const engine::Vec2& to, int frames);
    /// A set-up or a decision, in one frame.
    static PlayStep run(std::function<void()> action);
};
