// The one place that talks to the ranking service: adds event points to every ranking, sends the
// scores and reads the player's place back. Keeps no state: the records live in the game state.
#pragma once

#include <functional>
#include <string>

class RankingManager {
public:
    using Done = std::function<void()>;
    using RankCallback = std::function<void(int rank, const std::string& name, int score)>;

    static RankingManager* getInstance();

    /// The event running now (GameManager::getEventRankingId: the first ranking whose term holds
    /// the local time, else the first ranking), −1 when there is none.
    int getActiveRankingId();
    bool canSatisfyRankingSendCondition(int id);
    void addRankingScore(int points);
    void sendRanking(const Done& done = nullptr);
    void getRank(int rankingId, const RankCallback& callback);
    /// Calls `callback` for every list entry of `serviceId` that has an order (list order).
    static void parseRankingList(const std::string& text, const std::string& serviceId, const RankCallback& callback);
    /// A rank or score text of the service: its leading decimal digits (none: 0); false when
    /// the number does not fit an int.
    static bool parseCount(const std::string& text, int& value);

private:
    RankingManager() = default;
    static RankingManager* m_mySingleton;
};
