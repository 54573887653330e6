// Where a shot will go: flies a copy of the arrow through a scratch Chipmunk space that holds
// copies of what the arrow meets on the stage as it stands now, at the world's own fixed step, so
// the aim line shows gravity, the launch and every bounce as the real flight has them.
#pragma once

#include <vector>

#include "engine/core/Types.h"

namespace engine {
class PhysicsWorld;
}

class FlightPredictor {
public:
    struct Launch {
        /// The arrow's centre when it leaves the bow, and the aim's unit direction.
        engine::Vec2 start;
        engine::Vec2 direction;
        /// The full speed, given after `slowSteps` steps at one unit a second without gravity.
        engine::Vec2 velocity;
        int slowSteps = 0;
    };
    struct Limits {
        /// The flight ends once this much path is flown, after this many bounces, after this many
        /// steps, or when the centre leaves this rectangle (origin and size).
        float length = 1250;
        int bounces = 10;
        int steps = 300;
        engine::Vec2 origin;
        engine::Size screen;
    };
    struct Flight {
        /// The arrow's centre at the start and after every step, in world coordinates.
        std::vector<engine::Vec2> path;
        int bounces = 0;
        /// Something stops the arrow where the path ends (a girl, a box, fire, a bomb).
        bool stopped = false;
    };

    static Flight predict(const engine::PhysicsWorld& world, const Launch& launch, const Limits& limits);
    /// Whether an arrow centred at `centre`, pointing along `direction`, overlaps a body it
    /// bounces off.
    static bool overlaps(const engine::PhysicsWorld& world, engine::Vec2 centre, engine::Vec2 direction);
};
