/*
 * Holds the single StageOverlays set, which install replaces whole and get returns by reference.
 */
#include "gameplay/StageOverlays.h"

namespace {
StageOverlays& installed() {
    static StageOverlays overlays;
    return overlays;
}
}  // namespace

void StageOverlays::install(StageOverlays overlays) { installed() = std::move(overlays); }

const StageOverlays& StageOverlays::get() { return installed(); }
