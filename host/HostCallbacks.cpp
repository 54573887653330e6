// The native callbacks forward to the bridge, which hands them over to the main thread.
#include "HostCallbacks.h"

#include "HostBridge.h"

namespace host {

void cbAd(int code) { HostBridge::getInstance().deliverAd(code); }
void cbShare(int result) { HostBridge::getInstance().deliverShare(result); }
void cbSendRanking(const std::string& text) { HostBridge::getInstance().deliverSendRanking(text); }
void cbGetRankingList(const std::string& text) { HostBridge::getInstance().deliverRankingList(text); }

}  // namespace host
