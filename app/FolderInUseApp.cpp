/*
 * Puts an empty scene in the window, then asks the native bridge for the message box, so that the
 * message has a running scene behind it.
 */
#include "FolderInUseApp.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "native/CommonNativeBridge.h"

bool FolderInUseApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(960, 1704, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(engine::Scene::create());
    NativeExt::CommonNativeBridge::showMsgBox(kMessage);
    return true;
}
