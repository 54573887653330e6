// Reminder notifications through the host.
#include "native/NotificationNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

void NotificationNativeBridge::initNotification() {
    host::HostBridge::getInstance().callVoid("onInitNotification", "()V");
}

void NotificationNativeBridge::registerNotificationOnce(double delaySeconds, const std::string& text, int id) {
    host::HostBridge::getInstance().callVoid("onRegisterNotificationOnce", "(DLjava/lang/String;I)V", delaySeconds,
                                             text, id);
}

void NotificationNativeBridge::cancelAll() {
    host::HostBridge::getInstance().callVoid("onCancelAll", "(I)V", kCancelAllReminders);
}

}  // namespace NativeExt
