// One layout timeline bound to the node built from that layout, kept across frames: play named
// animations or frame ranges with an action at the last frame. Stopping the node's actions takes
// the timeline off it; the next play puts it back, so screens may stop a node freely.
#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

class TimelinePlayer {
public:
    TimelinePlayer() = default;
    ~TimelinePlayer();
    TimelinePlayer(const TimelinePlayer&) = delete;
    TimelinePlayer& operator=(const TimelinePlayer&) = delete;

    /// Binds the timeline of `file` to `node` (which must have been built from that file).
    void bind(engine::Node* node, const std::string& file);
    bool isBound() const { return m_timeline != nullptr; }

    /// False (and `atEnd` runs at once) when there is no such animation: a screen never waits on
    /// content that is missing.
    bool play(const std::string& name, bool loop, std::function<void()> atEnd = nullptr);
    /// The animation from its first frame to its last + `extra` frames.
    bool playPast(const std::string& name, int extra, std::function<void()> atEnd);
    /// Frames [start, end] once; false (and `atEnd` at once) when nothing is bound.
    bool playFrames(int start, int end, std::function<void()> atEnd);
    /// The first and last frame of a named animation; 0 when there is none.
    int startOf(const std::string& name) const;
    int endOf(const std::string& name) const;
    engine::ActionTimeline* timeline() const { return m_timeline.get(); }

private:
    void attach();

    engine::Node* m_node = nullptr;
    engine::RefPtr<engine::ActionTimeline> m_timeline;
};
