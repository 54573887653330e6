// RedisStore: rankings as sorted sets. A member's score packs the best score and its arrival
// order (score · 2^32 + (2^32 − 1 − arrival)), so equal scores list whoever reached them first
// and one ZCOUNT gives a rank. The keys of one ranking share the hash tag {ranking:<id>}, so a
// Redis Cluster keeps each ranking on one shard and its scripts stay single-slot.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

struct redisContext;
struct redisReply;

namespace server {

class RedisStore : public Store {
public:
    RedisStore(std::string host, int port);
    ~RedisStore() override;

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
    class Lease;

    redisContext* connect();
    redisContext* acquire();
    void release(redisContext* context);
    std::vector<RankEntry> readEntries(const redisReply* reply);

    std::string m_host;
    int m_port;
    std::mutex m_mutex;
    // Idle connections: each request borrows one, so the process keeps no state of its own.
    std::vector<redisContext*> m_idle;
};

}  // namespace server
