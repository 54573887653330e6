// Ranking requests with one pending completion per kind.
#include "native/LobiNativeBridge.h"

#include "HostBridge.h"

namespace NativeExt {

namespace {
LobiNativeBridge::Completion s_sendDone;
LobiNativeBridge::Completion s_listDone;

// Takes the pending completion out before running it, so it runs once even if it sends again.
void runOnce(LobiNativeBridge::Completion& pending, const std::string& answer) {
    LobiNativeBridge::Completion done = std::move(pending);
    pending = nullptr;
    if (done) done(answer);
}
}  // namespace

void LobiNativeBridge::sendRanking(const std::string& rankingId, int64_t score, Completion done) {
    auto& bridge = host::HostBridge::getInstance();
    s_sendDone = std::move(done);
    bridge.setSendRankingReceiver([](const std::string& answer) { runOnce(s_sendDone, answer); });
    bridge.callVoid(host::methods::kSendRanking, rankingId, score);
}

void LobiNativeBridge::getRankingList(Completion done) {
    auto& bridge = host::HostBridge::getInstance();
    s_listDone = std::move(done);
    bridge.setRankingListReceiver([](const std::string& answer) { runOnce(s_listDone, answer); });
    bridge.callVoid(host::methods::kGetRankingList);
}

void LobiNativeBridge::reset() {
    s_sendDone = nullptr;
    s_listDone = nullptr;
}

}  // namespace NativeExt
