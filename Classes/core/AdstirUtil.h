// When the rewarded video may be offered: a cool-down after each use, timed by the device clock
// only once that clock has been checked against the network.
#pragma once

namespace MLUtil {

class AdstirUtil {
public:
    static bool getAdstirEnable();
    /// false starts the cool-down; both save the player's data.
    static void setAdstirEnable(bool enable);
    /// Whole minutes until the video is offered again (0 while the clock is unchecked).
    static int getAdstirRemainTime();

private:
    static int intervalMinutes();
};

}  // namespace MLUtil
