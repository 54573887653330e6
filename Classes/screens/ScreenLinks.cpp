#include "screens/ScreenLinks.h"

#include "core/Log.h"
#include "screens/TitleScene.h"

namespace ScreenLinks {

engine::Scene* createStageSelect() { return TitleScene::createScene(); }

engine::Scene* createGacha() {
    engine::log("the gacha is not open yet; going to the title");
    return TitleScene::createScene();
}

}  // namespace ScreenLinks
