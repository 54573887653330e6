// The node kinds a layout file can name, and the widget flags of the common properties.
#pragma once

namespace engine {

class CSLoader;
class Node;
struct LayoutNodeDesc;

/// Registers node, sprite, image, button, text, textfield, panel, list, page and particle.
void registerLayoutKinds(CSLoader& loader);
/// touch, swallow, enabled and clip apply to widgets only.
void applyWidgetFlags(Node* node, const LayoutNodeDesc& desc);

}  // namespace engine
