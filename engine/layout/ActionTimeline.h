// Timeline of a layout file: named animations (frame ranges) over keyframed property tracks.
// Run it on a node built from the same layout; it advances one frame per 1/60 s.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "actions/Tween.h"
#include "core/Types.h"

namespace engine {

class Node;

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

enum class TimelineProperty { Position, Scale, Rotation, Skew, Opacity, Visible, Color, Picture, ZOrder, Event };

struct TimelineKeyframe {
    int frame = 0;
    /// Position/scale/skew use x and y; rotation and opacity use x; z-order uses x as an integer.
    float x = 0, y = 0;
    bool visible = true;
    Color3B color;
    /// Picture: a file ("res/images/a.png") or, with `isFrame`, a sheet frame name; event: its name.
    std::string text;
    bool isFrame = false;
    /// Easing from this keyframe to the next; `step` holds the value until the next key.
    TweenType ease = TweenType::Linear;
    bool step = false;
};

struct TimelineTrack {
    /// Names from the layout root joined by '/', "" for the root itself.
    std::string nodePath;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keys;  // ascending frames
};

class ActionTimeline : public Action {
public:
    static ActionTimeline* create();
    bool init() { return true; }
    ~ActionTimeline() override;

    // Content (the layout loader fills these).
    void setDuration(int frames) { m_duration = frames; }
    int getDuration() const { return m_duration; }
    void addAnimationInfo(const AnimationInfo& info) { m_animations[info.name] = info; }
    void addTrack(const TimelineTrack& track) { m_tracks.push_back(track); }
    /// A fresh timeline with the same content (each node gets its own).
    ActionTimeline* clone() const;

    // Playback.
    /// Plays a named animation; logs and does nothing when the name is unknown.
    void play(const std::string& name, bool loop);
    void gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, m_duration, true); }
    void gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, m_duration, loop); }
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop) { gotoFrameAndPlay(startIndex, endIndex, startIndex, loop); }
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int frameIndex);
    void pause() { m_playing = false; }
    void resume() { m_playing = true; }
    bool isPlaying() const { return m_playing; }
    void setTimeSpeed(float speed) { m_speed = speed; }
    float getTimeSpeed() const { return m_speed; }

    int getStartFrame() const { return m_start; }
    int getEndFrame() const { return m_end; }
    int getCurrentFrame() const { return m_frame; }
    bool IsAnimationInfoExists(const std::string& name) const { return m_animations.count(name) > 0; }
    /// The animation's frame range; an empty info (name "") when there is none.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    /// Called when the last frame of the played range is reached (again at every loop).
    void setLastFrameCallFunc(std::function<void()> fn) { m_lastFrame = std::move(fn); }
    void clearLastFrameCallFunc() { m_lastFrame = nullptr; }
    /// Called with an event keyframe's name when its frame is reached.
    void setFrameEventCallFunc(std::function<void(const std::string&)> fn) { m_frameEvent = std::move(fn); }

    // Action
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    void bind();
    void applyFrame(int frame);
    void advanceOneFrame();
    void reachedFrame();

    int m_duration = 0;
    std::map<std::string, AnimationInfo> m_animations;
    std::vector<TimelineTrack> m_tracks;
    std::vector<Node*> m_bound;  // parallel to m_tracks; null when the node is not found

    int m_start = 0, m_end = 0, m_frame = 0;
    bool m_loop = false, m_playing = false;
    double m_accum = 0;
    float m_speed = 1;
    std::function<void()> m_lastFrame;
    std::function<void(const std::string&)> m_frameEvent;
};

}  // namespace engine
