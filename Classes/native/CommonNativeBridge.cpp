// Browser, text field, analytics and message box, each one host method.
#include "native/CommonNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
host::HostBridge& bridge() { return host::HostBridge::getInstance(); }
}  // namespace

// Method names come from the `host::methods` constants, so no name or signature is written out
// here.
void CommonNativeBridge::launchBrowser(const std::string& url) {
    bridge().callVoid(host::methods::kOnLaunchBrowser, url);
}

void CommonNativeBridge::initTextField(float x, float y, float width, float height, const std::string& placeholder) {
    bridge().callVoid(host::methods::kInitTextField, x, y, width, height, placeholder);
}

void CommonNativeBridge::setTextFieldVisible(bool visible) {
    bridge().callVoid(host::methods::kSetTextFieldVisible, visible);
}

void CommonNativeBridge::setTextFieldString(const std::string& text) {
    bridge().callVoid(host::methods::kSetTextFieldString, text);
}

// Asks the host for the text at the time of the call; no copy is kept on this side.
std::string CommonNativeBridge::getTextFieldString() {
    return bridge().callString(host::methods::kGetTextFieldString);
}

void CommonNativeBridge::deleteKeyboard() { bridge().callVoid(host::methods::kDeleteKeyboard); }
void CommonNativeBridge::sendScreen(const std::string& screen) {
    bridge().callVoid(host::methods::kSendScreen, screen);
}

// A normal stage 12 left for the background arrives as the texts "NormalStage", "12" and an empty
// label; the 1 passed as `value` is left out.
void CommonNativeBridge::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                   int value) {
    (void)value;
    bridge().callVoid(host::methods::kSendEvent, category, action, label);
}

// `onClose` runs on the caller's stack before this method returns, so work that must wait for the
// player's answer doesn't belong in it. The check matters because the default is an empty
// function, and calling one throws.
void CommonNativeBridge::showMsgBox(const std::string& message, const std::function<void()>& onClose) {
    bridge().callVoid(host::methods::kShowMsg, message);
    if (onClose) onClose();
}

void CommonNativeBridge::registerRemoteNoti() {}

}  // namespace NativeExt
