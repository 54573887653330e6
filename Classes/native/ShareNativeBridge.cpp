// Shares through the host; the share result runs the kept action once.
#include "native/ShareNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
// One slot for the whole program: a Twitter and a Facebook share wait on the same action.
std::function<void(int)> s_action;
}  // namespace

void ShareNativeBridge::setCallFunc(std::function<void(int)> action) {
    s_action = std::move(action);
    host::HostBridge::getInstance().setShareReceiver([](int result) {
        // Taken out and emptied before the call, so an action that sets a follow-up through
        // setCallFunc keeps it; clearing afterwards would wipe the new one.
        auto pending = std::move(s_action);
        s_action = nullptr;
        // A second result finds the slot empty and runs nothing.
        if (pending) pending(result);
    });
}

void ShareNativeBridge::shareTwitterRun(const std::string& text, const std::string& picturePath) {
    host::HostBridge::getInstance().callVoid(host::methods::kOnShareTwitter, text, picturePath);
}

void ShareNativeBridge::shareFacebookRun(const std::string& text, const std::string& picturePath) {
    host::HostBridge::getInstance().callVoid(host::methods::kOnShareFacebook, text, picturePath);
}

void ShareNativeBridge::saveImageToPhotos(const std::string& picturePath) {
    host::HostBridge::getInstance().callVoid(host::methods::kOnSaveImageToPhotos, picturePath);
}

}  // namespace NativeExt
