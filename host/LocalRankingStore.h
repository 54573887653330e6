// LocalRankingStore: the desktop's ranking service. It keeps the player's best score per ranking
// in a file that is itself the ranking-list document the game reads:
//   {"rankings":[{"ranking":{"id":"…"},"order":{"rank":"1","name":"…","score":"…"}}]}
// Only one player plays on a desktop, so every entry has rank 1.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class LocalRankingStore {
public:
    static constexpr const char* kPlayerName = "プレイヤー";

    explicit LocalRankingStore(std::string path) : m_path(std::move(path)) {}

    /// Records a score; a lower score than the kept one changes nothing. False when the file
    /// cannot be written (logged).
    bool submit(const std::string& rankingId, int64_t score) const;
    /// The ranking-list document; an empty list when the file is absent or unreadable.
    std::string listDocument() const;

private:
    std::string m_path;
};

}  // namespace host
