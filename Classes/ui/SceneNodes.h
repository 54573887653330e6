// Small lookups the screens share: a node by a path of names, and text, visibility
// and picture setters that do nothing when the layout lacks the node (content may be missing).
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace SceneNodes {

/// "a/b/c" walks children by name; a path starting with "//" searches the whole subtree.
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
