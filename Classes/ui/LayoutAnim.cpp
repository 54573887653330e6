/*
 * Builds a new timeline from the named layout file on each call and runs it on the given node,
 * which need not come from that file. Both functions attach the timeline with runAction() before
 * starting its frames, then hand the running timeline back to the caller.
 */
#include "ui/LayoutAnim.h"

#include "engine/core/Node.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"

namespace LayoutAnim {

engine::ActionTimeline* play(engine::Node* node, const std::string& file, const std::string& name, bool loop) {
    if (!node) return nullptr;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file);
    if (!timeline || !timeline->IsAnimationInfoExists(name)) return nullptr;
    node->runAction(timeline);
    timeline->play(name, loop);
    return timeline;
}

engine::ActionTimeline* playRange(engine::Node* node, const std::string& file, int start, int end, bool loop) {
    if (!node) return nullptr;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file);
    if (!timeline) return nullptr;
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(start, end, loop);
    return timeline;
}

}  // namespace LayoutAnim
