#include "screens/ScreenLinks.h"

#include "gameplay/StageOverlays.h"
#include "screens/ClearScreen.h"
#include "screens/FailedScreen.h"
#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"

namespace ScreenLinks {

engine::Scene* createStageSelect() { return StageSelectScene::createScene(); }

engine::Scene* createGacha() { return GachaScene::createScene(); }

void installStageOverlays() {
    StageOverlays overlays;
    overlays.createClear = []() -> ClearOverlay* { return ClearScreen::create(); };
    overlays.createFailed = [](std::function<void()> onContinue) -> engine::Node* {
        FailedScreen* failed = FailedScreen::create();
        if (failed) failed->setOnContinueCallback([onContinue](FailedScreen*) { onContinue(); });
        return failed;
    };
    overlays.createStageSelect = &createStageSelect;
    StageOverlays::install(std::move(overlays));
}

}  // namespace ScreenLinks
