// RowBands: a large software blend split into bands of rows, run on a few worker threads and the
// caller's at once. The blends it serves touch each row on its own (the same bytes however the
// rows are cut), so a full-screen veil or the gacha's turning rays take a fraction of a frame.
// The workers are made on first use and joined when the program ends.
#pragma once

#include <functional>

namespace engine {

class RowBands {
public:
    /// Calls `draw(top, height)` for bands covering rows [top, top + height), `width` pixels a
    /// row; returns once every band is drawn. Small areas (or a machine of one core) are drawn in
    /// one call on this thread. `multiple` rounds band heights (tiles of rows stay whole).
    static void run(int top, int height, int width, const std::function<void(int, int)>& draw, int multiple = 1);
    /// How many bands a frame's large blend is cut into here (1 without workers).
    static int bandCount();
};

}  // namespace engine
