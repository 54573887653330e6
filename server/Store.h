// Store: where players, their best scores and the write counters live. Every server process
// holds only a handle to it, so any number of processes can share one store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

/// The store cannot be reached or answered nonsense: the request is answered 503.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Player {
    std::string id;
    std::string name;
};

/// One line of a ranking; equal scores share a rank.
struct RankEntry {
    int64_t rank = 0;
    std::string playerId;
    std::string name;
    int64_t score = 0;
};

/// The player's place after a write, or when asked.
struct Standing {
    int64_t rank = 0;
    int64_t score = 0;
};

/// The player of a token on a write, and whether the token and the address it came from are
/// within their writes a second.
struct Writer {
    std::optional<Player> player;
    bool withinLimit = true;
    bool addressWithinLimit = true;
};

class Store {
public:
    /// Scores fit in 21 bits so that score and arrival order pack exactly into one double.
    static constexpr int64_t kMaxScore = (int64_t{1} << 21) - 1;

    virtual ~Store() = default;

    /// Adds a player; false when the id or token hash is taken.
    virtual bool createPlayer(const Player& player, const std::string& tokenHash) = 0;
    virtual std::optional<Player> findPlayer(const std::string& tokenHash) = 0;
    /// findPlayer for a write, counting it against the address and the token in the same step.
    virtual Writer findWriter(const std::string& tokenHash, int perToken, const std::string& address, int perAddress) = 0;
    /// Keeps the best score: a lower or equal one changes nothing (the earlier arrival stays first).
    virtual Standing submitBest(const std::string& ranking, const Player& player, int64_t score) = 0;
    virtual std::optional<Standing> standing(const std::string& ranking, const std::string& playerId) = 0;
    virtual std::vector<RankEntry> top(const std::string& ranking, int limit) = 0;
    /// Up to `limit` entries with the player about the middle; empty when the player has no score.
    virtual std::vector<RankEntry> around(const std::string& ranking, const std::string& playerId, int limit) = 0;
    /// Counts one write for `key` in the current second; false once more than `perSecond` came.
    virtual bool allowWrite(const std::string& key, int perSecond) = 0;
    /// True when the store answers.
    virtual bool healthy() = 0;
};

/// "redis://host:port" or "sqlite:FILE"; throws std::invalid_argument for anything else and
/// StoreUnavailable when the store cannot be opened.
std::unique_ptr<Store> openStore(const std::string& url);

/// Competition ranks ("1224") for entries listed best first: the first has `firstRank` (one more
/// than the players strictly above it) and stands at 0-based place `firstPosition` of the list.
void assignRanks(std::vector<RankEntry>& entries, int64_t firstRank, int64_t firstPosition);

}  // namespace server
