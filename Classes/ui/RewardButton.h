// The rewarded-video button group of the screens (a node built from "res/reward.csb"): its look
// follows the video's cool-down, available (enabled, the bubble bobbing) or grey with the minutes
// left.
#pragma once

namespace engine {
class Node;
}

class RewardButton {
public:
    /// Sets up the large or small form of the group at `node` (nothing when null).
    static void init(engine::Node* node, bool small);

private:
    static void setEnabled(engine::Node* node, const char* name, bool enabled);
    static void setMinutes(engine::Node* node, const char* group, int minutes);
    static void startBubbles(engine::Node* node);
};
