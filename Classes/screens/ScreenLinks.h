// Where the screens and the overlays lead: the one place that names the scene behind each
// screen, and the one door through which a screen gives way to the next, so that a new scene is
// linked in here once for every button that leads to it.
#pragma once

namespace engine {
class Scene;
}

namespace ScreenLinks {

engine::Scene* createTitle();
engine::Scene* createStageSelect();
engine::Scene* createCharaSelect();
engine::Scene* createGacha();
/// The stage the game manager has chosen.
engine::Scene* createGame();

/// Shows `scene` in place of the running one. A null scene (one that could not be made, and
/// said why) replaces nothing: false, and the running screen stays.
bool go(engine::Scene* scene);
bool showTitle();
bool showStageSelect();
bool showCharaSelect();
bool showGacha();
bool showGame();

/// Gives the stage its clear and failed screens and its way back to the stage select.
void installStageOverlays();

}  // namespace ScreenLinks
