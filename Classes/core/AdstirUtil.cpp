/*
 * Decides whether the rewarded video may be offered by combining a stored flag with a stored
 * recovery time, where reading the flag after the cool-down switches it back on.
 */
#include "core/AdstirUtil.h"

#include <ctime>

#include "core/GameManager.h"
#include "data/TimeUtil.h"

namespace MLUtil {

int AdstirUtil::intervalMinutes() {
    // A key absent from the table reads as 0 here, and the floor turns that into one minute.
    int interval = static_cast<int>(GameManager::sharedGameManager()->parameters["movieRewardInterval"]);
    return interval < 1 ? 1 : interval;
}

bool AdstirUtil::getAdstirEnable() {
    GameManager* game = GameManager::sharedGameManager();
    if (!game->getIsMovieEnable() && game->getIsVerifiedTimeCorrect()) {
        long left = game->getMovieRecoverTime() - static_cast<long>(TimeUtil::getNow());
        if (left < 1) game->setIsMovieEnable(true);
    }
    return game->getIsMovieEnable();
}

void AdstirUtil::setAdstirEnable(bool enable) {
    GameManager* game = GameManager::sharedGameManager();
    game->setIsMovieEnable(enable);
    if (!enable) {
        time_t now = TimeUtil::getNow();
        std::tm local{};
        localtime_r(&now, &local);
        local.tm_min += intervalMinutes();
        game->setMovieRecoverTime(static_cast<long>(std::mktime(&local)));
    }
    game->saveData();
}

int AdstirUtil::getAdstirRemainTime() {
    GameManager* game = GameManager::sharedGameManager();
    if (!game->getIsVerifiedTimeCorrect()) return 0;
    double seconds = static_cast<double>(game->getMovieRecoverTime() - static_cast<long>(TimeUtil::getNow()));
    // The added minute counts a started one: 90 seconds left give 2.5 and show 2, while a full
    // 5-minute wait gives 6 and is capped to 5.
    double minutes = seconds / 60.0 + 1.0;
    double cap = intervalMinutes();
    return static_cast<int>(minutes > cap ? cap : minutes);
}

}  // namespace MLUtil
