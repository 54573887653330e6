#include "screens/ScreenLinks.h"

#include "core/Log.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"

namespace ScreenLinks {

engine::Scene* createStageSelect() { return StageSelectScene::createScene(); }

engine::Scene* createGacha() {
    engine::log("the gacha is not open yet; going to the title");
    return TitleScene::createScene();
}

}  // namespace ScreenLinks
