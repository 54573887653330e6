// The widgets part of the engine demo (buttons and friends), added under the demo's own nodes.
#pragma once

namespace engine {
class Node;
}

/// Adds the demo's widgets to `parent`; the demo leaves the lower middle of the screen for them.
void addDemoWidgets(engine::Node* parent);
