/*
 * Keeps the daily share as a flag and a recovery time in the game state. Using the share stores
 * the next local midnight; the flag is turned back on lazily, by the first query after that time.
 */
#include "state/ShareUtil.h"

#include "data/TimeUtil.h"
#include "state/GameManager.h"

namespace MLUtil {

bool ShareUtil::getDailyShare() { return getDailyShare(TimeUtil::getNow()); }
void ShareUtil::setDailyShare(bool available) { setDailyShare(available, TimeUtil::getNow()); }

bool ShareUtil::getDailyShare(time_t now) {
    GameManager* game = GameManager::sharedGameManager();
    // The difference drops below 1 exactly at the recovery time: one second before, it is still 1.
    if (!game->getIsDailyShare() && game->getIsVerifiedTimeCorrect() &&
        game->getDailyShareRecoverTime() - static_cast<long>(now) < 1) {
        game->setIsDailyShare(true);
    }
    return game->getIsDailyShare();
}

void ShareUtil::setDailyShare(bool available, time_t now) {
    GameManager* game = GameManager::sharedGameManager();
    game->setIsDailyShare(available);
    if (available) return;
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_sec = local.tm_min = local.tm_hour = 0;
    // mktime normalises the overflow, so the 32nd of January becomes the 1st of February.
    local.tm_mday += 1;
    // Midnight may fall on the other side of a daylight-saving change.
    local.tm_isdst = -1;
    game->setDailyShareRecoverTime(static_cast<long>(std::mktime(&local)));
}

}  // namespace MLUtil
