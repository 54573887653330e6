// Browser, text field, analytics and message box, each one host method.
#include "CommonNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
host::HostBridge& bridge() { return host::HostBridge::getInstance(); }
// JNI signature for one string argument and no result. The methods sharing it must pass exactly
// one text.
const char kOneText[] = "(Ljava/lang/String;)V";
}  // namespace

void CommonNativeBridge::launchBrowser(const std::string& url) { bridge().callVoid("onLaunchBrowser", kOneText, url); }

// The signature spells out four floats and then a string, so the arguments must keep this order
// and these types; changing one side means changing the other.
void CommonNativeBridge::initTextField(float x, float y, float width, float height, const std::string& placeholder) {
    bridge().callVoid("initTextField", "(FFFFLjava/lang/String;)V", x, y, width, height, placeholder);
}

void CommonNativeBridge::setTextFieldVisible(bool visible) {
    bridge().callVoid("setTextFieldVisible", "(Z)V", visible);
}

void CommonNativeBridge::setTextFieldString(const std::string& text) {
    bridge().callVoid("setTextFieldString", kOneText, text);
}

// Unlike its neighbours this call waits for a result, so it goes through `callString` with a
// signature that returns a string.
std::string CommonNativeBridge::getTextFieldString() {
    return bridge().callString("getTextFieldString", "()Ljava/lang/String;");
}

void CommonNativeBridge::deleteKeyboard() { bridge().callVoid("deleteKeyboard", "()V"); }
void CommonNativeBridge::sendScreen(const std::string& screen) { bridge().callVoid("sendScreen", kOneText, screen); }

// The signature has room for three strings, so `value` is dropped here.
void CommonNativeBridge::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                   int value) {
    (void)value;
    bridge().callVoid("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", category, action,
                      label);
}

// `onClose` runs before this method returns, so it can't be taken as proof that the player has
// read the message.
void CommonNativeBridge::showMsgBox(const std::string& message, const std::function<void()>& onClose) {
    bridge().callVoid("showMsg", kOneText, message);
    if (onClose) onClose();
}

void CommonNativeBridge::registerRemoteNoti() {}

}  // namespace NativeExt
