// The four native callbacks through which the host reaches the game. Any thread may call them;
// the bridge makes sure the game hears them on the main thread.
#pragma once

#include <string>

namespace host {

/// Advert progress (the rewarded-video codes 100–106, 200 for "nothing to report").
void cbAd(int code);
/// The result of a share; the game's share callback runs once.
void cbShare(int result);
/// The ranking service confirmed a sent score.
void cbSendRanking(const std::string& text);
/// The ranking list document the game asked for.
void cbGetRankingList(const std::string& text);

}  // namespace host
