/*
 * Plays keyframed tracks on the nodes below a target at 60 timeline frames per second.
 * startWithTarget() resolves each track's path to a node, play() or a goto call picks the frame,
 * and step() turns elapsed time into whole frames. Each frame goes through applyFrame(), which
 * writes track values to the nodes and fires event keys. Bind before choosing a frame, since
 * applyFrame() changes nothing without a target and bindings.
 */
#include "layout/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "core/Node.h"
#include "render/Sprite.h"

namespace engine {
namespace {
constexpr double kFramesPerSecond = 60.0;
constexpr double kEpsilon = 1e-6;

Node* findByPath(Node* root, const std::string& path) {
    if (path.empty()) return root;
    std::stringstream ss(path);
    std::string name;
    Node* node = root;
    while (node && std::getline(ss, name, '/')) node = node->getChildByName(name);
    return node;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Clamped before the cast so a t above 1 cannot wrap: 200 to 255 at t 1.2 gives 266, stored as
// 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
}

void applyPicture(Node* node, const TimelineKeyframe& k) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) return;
    if (k.isFrame) sprite->setSpriteFrame(k.text);
    else sprite->setTexture(k.text);
}

// The value of a track at a frame: hold before the first and after the last key.
void applyTrack(Node* node, const TimelineTrack& track, int frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
    const TimelineKeyframe& a = keys[i];
    // With keys at frames 0, 10 and 20, frame 15 gives a = 10, b = 20 and an eased 0.5. Before the
    // first key or past the last, b is a and t stays 0.
    const TimelineKeyframe& b = (i + 1 < keys.size() && frame > a.frame) ? keys[i + 1] : a;
    float t = 0;
    if (&a != &b && !a.step && b.frame > a.frame)
        t = tween(a.ease, static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame));
    switch (track.property) {
        case TimelineProperty::Position: node->setPosition(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); break;
        case TimelineProperty::Scale: node->setScale(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); break;
        case TimelineProperty::Rotation: node->setRotation(lerp(a.x, b.x, t)); break;
        case TimelineProperty::Skew:
            node->setRotationSkewX(lerp(a.x, b.x, t));
            node->setRotationSkewY(lerp(a.y, b.y, t));
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(lerp(a.x, b.x, t), 0.0f, 255.0f))));
            break;
        case TimelineProperty::Color:
            node->setColor({lerpByte(a.color.r, b.color.r, t), lerpByte(a.color.g, b.color.g, t), lerpByte(a.color.b, b.color.b, t)});
            break;
        // From here on values are not blended, so key a's value holds until the next key's frame.
        case TimelineProperty::Visible: node->setVisible(a.visible); break;
        case TimelineProperty::ZOrder: node->setLocalZOrder(static_cast<int>(a.x)); break;
        case TimelineProperty::Picture: applyPicture(node, a); break;
        case TimelineProperty::Event: break;
    }
}
}  // namespace

ActionTimeline* ActionTimeline::create() { return createWithInit<ActionTimeline>(); }

ActionTimeline::~ActionTimeline() = default;

// Copies only the animation data; playback state, callbacks and node bindings stay with the
// original.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copy->m_duration = m_duration;
    copy->m_animations = m_animations;
    copy->m_tracks = m_tracks;
    return copy;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? AnimationInfo{} : it->second;
}

void ActionTimeline::play(const std::string& name, bool loop) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) {
        log("timeline: no animation named \"%s\"", name.c_str());
        return;
    }
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // Clamped in this order so that start <= end holds before std::clamp needs it: 10, 5, 20
    // becomes start 10, end 10, frame 10.
    m_start = std::max(0, startIndex);
    m_end = std::max(m_start, endIndex);
    m_frame = std::clamp(currentFrameIndex, m_start, m_end);
    m_loop = loop;
    m_playing = true;
    m_accum = 0;
    applyFrame(m_frame);
    // A one-frame range is at its last frame at once.
    if (m_frame == m_end && m_start == m_end) reachedFrame();
}

void ActionTimeline::gotoFrameAndPause(int frameIndex) {
    m_frame = std::max(0, frameIndex);
    m_playing = false;
    m_accum = 0;
    applyFrame(m_frame);
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind();
}

void ActionTimeline::stop() {
    m_bound.clear();
    Action::stop();
}

void ActionTimeline::bind() {
    m_bound.clear();
    for (const auto& track : m_tracks) {
        Node* n = m_target ? findByPath(m_target, track.nodePath) : nullptr;
        if (!n && m_target) log("timeline: node \"%s\" of a track is not in the layout", track.nodePath.c_str());
        // Null is pushed too, because m_bound[i] must belong to m_tracks[i].
        m_bound.push_back(n);
    }
}

void ActionTimeline::applyFrame(int frame) {
    if (!m_target) return;
    for (size_t i = 0; i < m_tracks.size() && i < m_bound.size(); ++i) {
        if (!m_bound[i]) continue;
        const TimelineTrack& track = m_tracks[i];
        if (track.property == TimelineProperty::Event) {
            // Events fire on an exact frame match, which works during play because step() visits
            // each frame instead of jumping.
            for (const auto& k : track.keys)
                if (k.frame == frame && m_frameEvent) m_frameEvent(k.text);
            continue;
        }
        applyTrack(m_bound[i], track, frame);
    }
}

void ActionTimeline::step(float dt) {
    if (!m_playing || !m_target) return;
    m_accum += dt * m_speed * kFramesPerSecond;
    // Kept alive here: a last-frame callback may stop this timeline or remove its node.
    RefPtr<ActionTimeline> keepAlive(this);
    // At speed 1, a dt of 0.025 adds 1.5: one frame runs and 0.5 carries over. The epsilon lets a
    // sum rounded to just under 1 count, and the conditions are rechecked because callbacks can
    // change them.
    while (m_playing && m_target && m_accum + kEpsilon >= 1.0) {
        m_accum -= 1.0;
        advanceOneFrame();
    }
    if (m_accum < 0) m_accum = 0;
}

void ActionTimeline::advanceOneFrame() {
    if (m_frame >= m_end) {
        if (!m_loop) {
            m_playing = false;
            return;
        }
        // The wrap waits for the tick after the end, so a looped 0 to 2 shows 0, 1, 2, 0 and both
        // ends get a full frame.
        m_frame = m_start;
    } else {
        ++m_frame;
    }
    applyFrame(m_frame);
    if (m_frame == m_end) reachedFrame();
}

void ActionTimeline::reachedFrame() {
    // Cleared before the callback, so a gotoFrameAndPlay() made inside it stays in effect.
    if (!m_loop) m_playing = false;
    if (m_lastFrame) {
        // The copy keeps the function alive if the callback replaces m_lastFrame.
        auto fn = m_lastFrame;
        fn();
    }
}

}  // namespace engine
