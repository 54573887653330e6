// The demo's layout-built popup: slides in, breathes, and closes with its OK button.
#pragma once

namespace engine {
class Node;
}

void addDemoLayout(engine::Node* parent);
