// Small lookups the screens share: a node by a path of names, and text, visibility
// and picture setters that do nothing when the layout lacks the node (content may be missing).
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace SceneNodes {

/// The node at `path`, or null as soon as a step is missing (or `from` is null). "a/b/c" walks
/// direct children by name; a step written "//name" searches the whole subtree below the node
/// reached so far ("//a", "a//b", "//a/b"). An empty name ("", "a/") finds nothing.
engine::Node* childAt(engine::Node* from, const std::string& path);
void setText(engine::Node* from, const std::string& path, const std::string& text);
void setVisibleAt(engine::Node* from, const std::string& path, bool visible);
/// A sprite or image view at `path` shows the picture file `image`.
void setPicture(engine::Node* from, const std::string& path, const std::string& image);
/// Removes the node at `path` from its parent.
void removeAt(engine::Node* from, const std::string& path);
/// Two decimal digits at least ("03", "12", "120").
std::string twoDigits(int value);

}  // namespace SceneNodes
