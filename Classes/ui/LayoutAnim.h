// Playing an animation of one layout file's timeline on a node of another layout: the screens
// borrow badges, hearts and popups that way, so their looks live in one file each.
#pragma once

#include <string>

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

namespace LayoutAnim {

/// Runs a fresh timeline of `file` on `node` and plays its animation `name`; null (and nothing
/// runs) when the node, the file or the animation is missing.
engine::ActionTimeline* play(engine::Node* node, const std::string& file, const std::string& name, bool loop);
/// The same for a frame range of the file's timeline.
engine::ActionTimeline* playRange(engine::Node* node, const std::string& file, int start, int end, bool loop);

}  // namespace LayoutAnim
