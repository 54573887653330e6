// When the rewarded video may be offered: a cool-down after each use, timed by the device clock
// only once that clock has been checked against the network.
#pragma once

#include <ctime>

namespace MLUtil {

class AdstirUtil {
public:
    static bool getAdstirEnable();
    /// false starts the cool-down; both save the player's data.
    static void setAdstirEnable(bool enable);
    /// Whole minutes until the video is offered again (0 while the clock is unchecked).
    static int getAdstirRemainTime();

    /// The same at a given time (the plain forms use the device clock).
    static bool getAdstirEnable(time_t now);
    static void setAdstirEnable(bool enable, time_t now);
    static int getAdstirRemainTime(time_t now);

private:
    static int intervalMinutes();
};

}  // namespace MLUtil
