// Where the overlays lead: the one place that names the scenes behind "stage select" and
// "gacha", so that a new scene is linked in here once for every button that leads to it.
#pragma once

namespace engine {
class Scene;
}

namespace ScreenLinks {

/// The stage select.
engine::Scene* createStageSelect();
/// The gacha.
engine::Scene* createGacha();
/// Gives the stage its clear and failed screens and its way back to the stage select.
void installStageOverlays();

}  // namespace ScreenLinks
