// What every gimmick reads first from its stage object: where it stands, its number on the stage
// (kept in the object and in its body's tag, so contacts find it) and its motion group.
#pragma once

#include "engine/core/Types.h"

namespace engine {
class ValueMap;
}

class GameObject;

class StagePlacement {
public:
    /// The whole stage sits this far above the bottom of the screen.
    static constexpr float kStageBottom = 182;

    /// Puts the object at ("x" + offset.x, "y" + 182 + offset.y), stores "tiledId" in the object and
    /// its body's tag, and "after" (0 when absent) as its moveId.
    static void place(GameObject& object, const engine::ValueMap& dict, engine::Vec2 offset);
};
