#include "Store.h"

#include "RedisStore.h"
#include "SqliteStore.h"

namespace server {

std::unique_ptr<Store> openStore(const std::string& url) {
    const std::string redis = "redis://", sqlite = "sqlite:";
    if (url.rfind(redis, 0) == 0) {
        std::string rest = url.substr(redis.size());
        size_t colon = rest.rfind(':');
        std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
        int port = colon == std::string::npos ? 6379 : std::stoi(rest.substr(colon + 1));
        if (host.empty() || port <= 0 || port > 65535) throw std::invalid_argument("bad redis address");
        return std::make_unique<RedisStore>(host, port);
    }
    if (url.rfind(sqlite, 0) == 0 && url.size() > sqlite.size()) return std::make_unique<SqliteStore>(url.substr(sqlite.size()));
    throw std::invalid_argument("the store is redis://HOST:PORT or sqlite:FILE");
}

void assignRanks(std::vector<RankEntry>& entries, int64_t firstRank, int64_t firstPosition) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // The first entry may continue a tie from before the page, so its rank must be given. From
        // rank 1 and position 0, scores 900, 700, 700, 500 get 1, 2, 2, 4.
        if (i == 0) entries[i].rank = firstRank;
        else if (entries[i].score == entries[i - 1].score) entries[i].rank = entries[i - 1].rank;
        // Everyone listed before it is strictly better: its rank is its place in the whole list.
        else entries[i].rank = firstPosition + static_cast<int64_t>(i) + 1;
    }
}

}  // namespace server
