/*
 * Keeps the cool-down as a flag and a recovery time in GameManager, which stores both with the
 * player's data. Disabling sets the time; no timer ends the wait, so the flag comes back on when
 * getAdstirEnable is next asked after that time.
 */
#include "state/AdstirUtil.h"

#include "data/TimeUtil.h"
#include "state/GameManager.h"

namespace MLUtil {

int AdstirUtil::intervalMinutes() {
    // A week at most: beyond it the data is wrong, and minutes past an int would be undefined.
    constexpr int kMaxMinutes = 7 * 24 * 60;
    int interval = GameManager::sharedGameManager()->getParameterInt("movieRewardInterval", 1, 1, kMaxMinutes);
    return interval < 1 ? 1 : interval;
}

bool AdstirUtil::getAdstirEnable() { return getAdstirEnable(TimeUtil::getNow()); }
void AdstirUtil::setAdstirEnable(bool enable) { setAdstirEnable(enable, TimeUtil::getNow()); }
int AdstirUtil::getAdstirRemainTime() { return getAdstirRemainTime(TimeUtil::getNow()); }

bool AdstirUtil::getAdstirEnable(time_t now) {
    GameManager* game = GameManager::sharedGameManager();
    if (!game->getIsMovieEnable() && game->getIsVerifiedTimeCorrect()) {
        long left = game->getMovieRecoverTime() - static_cast<long>(now);
        // Changed in memory only: if the game restarts before a save, the stored recovery time
        // leads here again.
        if (left < 1) game->setIsMovieEnable(true);
    }
    return game->getIsMovieEnable();
}

void AdstirUtil::setAdstirEnable(bool enable, time_t now) {
    GameManager* game = GameManager::sharedGameManager();
    game->setIsMovieEnable(enable);
    if (!enable) {
        std::tm local{};
        localtime_r(&now, &local);
        // mktime carries minutes past 59 into the hour and day: 23:50 plus 30 becomes 00:20.
        local.tm_min += intervalMinutes();
        game->setMovieRecoverTime(static_cast<long>(std::mktime(&local)));
    }
    game->saveData();
}

int AdstirUtil::getAdstirRemainTime(time_t now) {
    GameManager* game = GameManager::sharedGameManager();
    if (!game->getIsVerifiedTimeCorrect()) return 0;
    double seconds = static_cast<double>(game->getMovieRecoverTime() - static_cast<long>(now));
    // The added 1 makes 59 seconds read as 1 minute, not 0; a fresh 30-minute wait would read 31,
    // hence the cap.
    double minutes = seconds / 60.0 + 1.0;
    double cap = intervalMinutes();
    return static_cast<int>(minutes > cap ? cap : minutes);
}

}  // namespace MLUtil
