/*
 * Runs one timeline on one node, by animation name or by frame range. After bind(), each play call
 * checks that there is something to play, attaches the timeline, sets the end action and starts.
 */
#include "ui/TimelinePlayer.h"

#include "engine/core/Node.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"

// Out of line: the timeline's type is complete only here.
TimelinePlayer::~TimelinePlayer() = default;

// A null node leaves the player unbound. The node is held by a plain pointer, so it must outlive
// the play calls.
void TimelinePlayer::bind(engine::Node* node, const std::string& file) {
    m_node = node;
    m_timeline = node ? engine::CSLoader::createTimeline(file) : nullptr;
}

// The node owns the running action; a timeline taken off by stopAllActions is run again.
void TimelinePlayer::attach() {
    // The target check keeps a timeline that is still on the node from being run a second time.
    if (m_timeline->getTarget() != m_node) m_node->runAction(m_timeline.get());
}

bool TimelinePlayer::play(const std::string& name, bool loop, std::function<void()> atEnd) {
    if (!m_timeline || !m_timeline->IsAnimationInfoExists(name)) {
        if (atEnd) atEnd();
        return false;
    }
    attach();
    // Set on every play, even when empty, so that an earlier call's end action cannot fire for
    // this animation.
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    m_timeline->play(name, loop);
    return true;
}

bool TimelinePlayer::playPast(const std::string& name, int extra, std::function<void()> atEnd) {
    if (!m_timeline || !m_timeline->IsAnimationInfoExists(name)) {
        if (atEnd) atEnd();
        return false;
    }
    attach();
    engine::AnimationInfo info = m_timeline->getAnimationInfo(name);
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    // Frames 10 to 40 with `extra` 5 play as 10 to 45, once.
    m_timeline->gotoFrameAndPlay(info.startIndex, info.endIndex + extra, false);
    return true;
}

bool TimelinePlayer::playFrames(int start, int end, std::function<void()> atEnd) {
    if (!m_timeline) {
        if (atEnd) atEnd();
        return false;
    }
    attach();
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    m_timeline->gotoFrameAndPlay(start, end, false);
    return true;
}

// 0 can also be a real first frame, so it does not prove that the name is missing.
int TimelinePlayer::startOf(const std::string& name) const {
    return m_timeline && m_timeline->IsAnimationInfoExists(name) ? m_timeline->getAnimationInfo(name).startIndex : 0;
}

int TimelinePlayer::endOf(const std::string& name) const {
    return m_timeline && m_timeline->IsAnimationInfoExists(name) ? m_timeline->getAnimationInfo(name).endIndex : 0;
}
