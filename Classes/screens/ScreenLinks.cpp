/*
 * Swaps the running scene for a freshly built one and hands the stage the factories for its end
 * screens. Each show call builds its scene first and passes it to one gate, so the check for null
 * sits in a single place.
 */
#include "screens/ScreenLinks.h"

#include "engine/core/Director.h"
#include "gameplay/GameScene.h"
#include "gameplay/StageOverlays.h"
#include "screens/CharaSelectScene.h"
#include "screens/ClearScreen.h"
#include "screens/FailedScreen.h"
#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"

namespace ScreenLinks {

engine::Scene* createTitle() { return TitleScene::createScene(); }
engine::Scene* createStageSelect() { return StageSelectScene::createScene(); }
engine::Scene* createCharaSelect() { return CharaSelectScene::createScene(); }
engine::Scene* createGacha() { return GachaScene::createScene(); }
engine::Scene* createGame() { return GameScene::createScene(); }

bool go(engine::Scene* scene) {
    if (!scene) return false;
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

bool showTitle() { return go(createTitle()); }
bool showStageSelect() { return go(createStageSelect()); }
bool showCharaSelect() { return go(createCharaSelect()); }
bool showGacha() { return go(createGacha()); }
bool showGame() { return go(createGame()); }

void installStageOverlays() {
    // The stage gets these screens as factories, so each one is built when the stage asks for it,
    // not here.
    StageOverlays overlays;
    overlays.createClear = []() -> ClearOverlay* { return ClearScreen::create(); };
    overlays.createFailed = [](const std::function<void()>& onContinue) -> engine::Node* {
        FailedScreen* failed = FailedScreen::create();
        // The inner lambda copies onContinue: the parameter is a reference that may be gone by the
        // time the player presses continue.
        if (failed) failed->setOnContinueCallback([onContinue](FailedScreen*) { onContinue(); });
        return failed;
    };
    overlays.createStageSelect = &createStageSelect;
    StageOverlays::install(std::move(overlays));
}

}  // namespace ScreenLinks
