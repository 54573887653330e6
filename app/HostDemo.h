// The host part of the demo: a button wired the game's way (tap sound, half-second lock) and a
// button that plays the desktop host's rewarded video, with the advert codes it reports.
#pragma once

namespace engine {
class Node;
}

/// Installs the desktop host (if not yet) and adds the demo group to `parent`, centred at
/// (480, 1300) in design coordinates; returns the group so the caller can move it.
engine::Node* addHostDemo(engine::Node* parent);
