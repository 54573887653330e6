// Advert operations, each one host method by name and signature.
#include "native/AdNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
host::HostBridge& bridge() { return host::HostBridge::getInstance(); }
}  // namespace

// The callback is moved into the bridge, which `AppDelegate::setAdCB` uses to route advert codes
// to `onAdCode`.
void AdNativeBridge::setAdCallBack(std::function<void(int)> callback) { bridge().setAdReceiver(std::move(callback)); }

bool AdNativeBridge::isIphone4s() { return bridge().callBool(host::methods::kIsIphone4S); }
// On return to the foreground `AppDelegate` calls this first, with true when the visible rectangle
// is 1, and then shows or hides the rectangle.
void AdNativeBridge::createRectangle(bool flag) { bridge().callVoid(host::methods::kCreateRectangle, flag); }
void AdNativeBridge::showRectangle() { bridge().callVoid(host::methods::kShowRectangle); }
void AdNativeBridge::hideRectangle() { bridge().callVoid(host::methods::kHideRectangle); }
void AdNativeBridge::removeRectangle() { bridge().callVoid(host::methods::kRemoveRectangle); }

// Six integers in a row: swapping two of them still compiles, so keep the order the same as in the
// declaration and the host call.
void AdNativeBridge::createNendNative(int x, int y, int width, int height, int frameWidth, int frameHeight) {
    bridge().callVoid(host::methods::kCreateNendNative, x, y, width, height, frameWidth, frameHeight);
}

void AdNativeBridge::loadNendNative() { bridge().callVoid(host::methods::kLoadNendNative); }
void AdNativeBridge::showNendNative() { bridge().callVoid(host::methods::kShowNendNative); }
void AdNativeBridge::hideNendNative() { bridge().callVoid(host::methods::kHideNendNative); }
void AdNativeBridge::showAdstirVideo() { bridge().callVoid(host::methods::kShowAdstirVideo); }
// Empty, but called during launch, so it has to remain callable.
void AdNativeBridge::initAdstirVideo() {}

}  // namespace NativeExt
