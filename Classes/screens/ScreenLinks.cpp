/*
 * Builds the scenes that overlays lead to by forwarding to each scene's own createScene.
 */
#include "screens/ScreenLinks.h"

#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"

namespace ScreenLinks {

engine::Scene* createStageSelect() { return StageSelectScene::createScene(); }

engine::Scene* createGacha() { return GachaScene::createScene(); }

}  // namespace ScreenLinks
