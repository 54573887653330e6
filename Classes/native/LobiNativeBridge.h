// LobiNativeBridge: the host's ranking service. Each kind of request keeps one pending
// completion: a newer request replaces it, the host's answer runs it once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace NativeExt {

class LobiNativeBridge {
public:
    using Completion = std::function<void(const std::string& answer)>;

    /// Sends a score; `done` runs on the host's next confirmation (cbSendRanking).
    static void sendRanking(const std::string& rankingId, int64_t score, Completion done);
    /// Asks for the ranking list; `done` receives the list document (cbGetRankingList).
    static void getRankingList(Completion done);

    /// Drops both pending completions (tests).
    static void reset();
};

}  // namespace NativeExt
