// The once-a-day share reward: used by a share, available again from the next local midnight
// once the device clock has been checked.
#pragma once

#include <ctime>

namespace MLUtil {

class ShareUtil {
public:
    static bool getDailyShare();
    /// false: the share was just used; it comes back at the next local midnight.
    static void setDailyShare(bool available);

    /// The same at a given time (the plain forms use the device clock).
    static bool getDailyShare(time_t now);
    static void setDailyShare(bool available, time_t now);
};

}  // namespace MLUtil
