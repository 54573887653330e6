// NotificationNativeBridge: the host's one-shot reminder notifications.
#pragma once

#include <string>

namespace NativeExt {

class NotificationNativeBridge {
public:
    /// The integer cancelAll hands to "onCancelAll": every reminder, whatever its id (reminder
    /// ids come from the local-push table and are never negative).
    static constexpr int kCancelAllReminders = -1;

    static void initNotification();
    /// A reminder that fires `delaySeconds` from now; a reminder with the same id is replaced.
    static void registerNotificationOnce(double delaySeconds, const std::string& text, int id);
    /// Drops every reminder registered before.
    static void cancelAll();
};

}  // namespace NativeExt
