#include "FolderInUseApp.h"

#include "core/Director.h"
#include "core/Scene.h"
#include "host/CommonNativeBridge.h"

bool FolderInUseApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(960, 1704, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(engine::Scene::create());
    NativeExt::CommonNativeBridge::showMsgBox(kMessage);
    return true;
}
