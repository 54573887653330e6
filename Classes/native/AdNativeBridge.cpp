// Advert operations, each one host method by name and signature.
#include "native/AdNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
host::HostBridge& bridge() { return host::HostBridge::getInstance(); }
}  // namespace

void AdNativeBridge::setAdCallBack(std::function<void(int)> callback) { bridge().setAdReceiver(std::move(callback)); }

bool AdNativeBridge::isIphone4s() { return bridge().callBool("isIphone4S", "()Z"); }
void AdNativeBridge::createRectangle(bool flag) { bridge().callVoid("createRectangle", "(Z)V", flag); }
void AdNativeBridge::showRectangle() { bridge().callVoid("showRectangle", "()V"); }
void AdNativeBridge::hideRectangle() { bridge().callVoid("hideRectangle", "()V"); }
void AdNativeBridge::removeRectangle() { bridge().callVoid("removeRectangle", "()V"); }

void AdNativeBridge::createNendNative(int x, int y, int width, int height, int frameWidth, int frameHeight) {
    bridge().callVoid("createNendNative", "(IIIIII)V", x, y, width, height, frameWidth, frameHeight);
}

void AdNativeBridge::loadNendNative() { bridge().callVoid("loadNendNative", "()V"); }
void AdNativeBridge::showNendNative() { bridge().callVoid("showNendNative", "()V"); }
void AdNativeBridge::hideNendNative() { bridge().callVoid("hideNendNative", "()V"); }
void AdNativeBridge::showAdstirVideo() { bridge().callVoid("showAdstirVideo", "()V"); }
void AdNativeBridge::initAdstirVideo() {}

}  // namespace NativeExt
