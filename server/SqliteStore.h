// SqliteStore: the embedded store for one machine, in one SQLite file (SQLCipher's library used
// without a key, so the file is plain SQLite and the build links one SQLite only). Write-ahead
// logging: a write is one transaction, all of it or none of it, even if the process is killed.
#pragma once

#include <mutex>
#include <string>

#include "Store.h"

struct sqlite3;

namespace server {

class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool createPlayer(const Player& player, const std::string& tokenHash) override;
    std::optional<Player> findPlayer(const std::string& tokenHash) override;
    Writer findWriter(const std::string& tokenHash, int perToken, const std::string& address, int perAddress) override;
    Standing submitBest(const std::string& ranking, const Player& player, int64_t score) override;
    std::optional<Standing> standing(const std::string& ranking, const std::string& playerId) override;
    std::vector<RankEntry> top(const std::string& ranking, int limit) override;
    std::vector<RankEntry> around(const std::string& ranking, const std::string& playerId, int limit) override;
    bool allowWrite(const std::string& key, int perSecond) override;
    bool healthy() override;

private:
    class Statement;

    void execute(const char* sql);
    int64_t nextArrival(const std::string& ranking);
    std::optional<Standing> standingLocked(const std::string& ranking, const std::string& playerId);
    std::vector<RankEntry> range(const std::string& ranking, int64_t offset, int limit);

    sqlite3* m_db = nullptr;
    // One connection, one writer at a time: SQLite serialises writes anyway.
    std::mutex m_mutex;
};

}  // namespace server
