// Reminder notifications through the host.
#include "native/NotificationNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

void NotificationNativeBridge::initNotification() {
    host::HostBridge::getInstance().callVoid(host::methods::kOnInitNotification);
}

// Delay, text and id travel in this order, which is the order the host's handler has to read them
// in.
void NotificationNativeBridge::registerNotificationOnce(double delaySeconds, const std::string& text, int id) {
    host::HostBridge::getInstance().callVoid(host::methods::kOnRegisterNotificationOnce, delaySeconds, text, id);
}

void NotificationNativeBridge::cancelAll() {
    // No list of ids is kept here, so one call with -1 stands for them all.
    host::HostBridge::getInstance().callVoid(host::methods::kOnCancelAll, kCancelAllReminders);
}

}  // namespace NativeExt
