/*
 * Builds the ready-made steps as closures. The done closures work from the number of frames since
 * the step began, and the two finger steps share one Finger among the closures that press, move
 * and lift it. That shared ownership keeps the touch alive for as long as any copy of the step
 * exists.
 */
#include "designer/PlayStep.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "designer/Finger.h"
#include "designer/ScreenQuery.h"
#include "engine/core/Log.h"

namespace {
// Touch ids of scripted fingers, apart from the stage driver's.
constexpr int kTapTouchId = 900;
constexpr int kDragTouchId = 901;
}  // namespace

PlayStep PlayStep::wait(double seconds) {
    // Rounded to the nearest frame: 1.5 s gives 90.
    int frames = static_cast<int>(std::lround(seconds * 60));
    return {nullptr, [frames](int n) { return n >= frames; }, nullptr};
}

PlayStep PlayStep::waitFor(std::function<bool()> ready, double seconds) {
    int limit = static_cast<int>(seconds * 60);
    return {nullptr,
            [ready = std::move(ready), limit](int n) {
                // Asked before the limit, so a condition that comes true on the very last frame is
                // not logged as missed.
                if (ready()) return true;
                if (n < limit) return false;
                engine::log("play: waited %d frames in vain; going on", limit);
                return true;
            },
            nullptr};
}

PlayStep PlayStep::tap(const std::string& path) {
    auto finger = std::make_shared<Finger>(kTapTouchId);
    auto begin = [path, finger] {
        engine::Node* node = ScreenQuery::visible(path);
        if (!node) {
            engine::log("play: nothing to tap at \"%s\"", path.c_str());
            return;
        }
        finger->down(ScreenQuery::middleOf(node));
    };
    // Frame 0 is the press itself, so the lift comes one frame later; up() does nothing if no node
    // was found.
    return {begin, [](int n) { return n >= 1; }, [finger] { finger->up(); }};
}

PlayStep PlayStep::drag(const engine::Vec2& from, const engine::Vec2& to, int frames) {
    auto finger = std::make_shared<Finger>(kDragTouchId);
    // At least one step, since the move divides by it.
    int steps = std::max(1, frames);
    auto along = [finger, from, to, steps](int n) {
        if (n == 0) return false;  // pressed this frame
        // With 20 steps, n = 5 puts the finger a quarter of the way; the min keeps it from passing
        // the end.
        float t = static_cast<float>(std::min(n, steps)) / static_cast<float>(steps);
        finger->moveTo(from + (to - from) * t);
        return n >= steps;
    };
    return {[finger, from] { finger->down(from); }, along, [finger] { finger->up(); }};
}

PlayStep PlayStep::run(std::function<void()> action) { return {std::move(action), nullptr, nullptr}; }
