// MasterCatalog: the rankings of the master data this server hands out, read the way the game
// reads them (the master document of <content>/<env>/resource/, unscrambled with the one-byte
// key), with each ranking's term and the highest score its event stages can give.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct RankingInfo {
    std::string serviceId;
    std::time_t start = 0;
    std::time_t end = 0;
    /// Girls of the stages stageTop…stageEnd × the loop allowance.
    int64_t maxScore = 0;
};

class MasterCatalog {
public:
    /// Reads the master document; throws std::runtime_error saying what is wrong with it.
    static MasterCatalog load(const std::string& contentFolder, const std::string& env, uint8_t key, int loopAllowance);
    /// Builds the catalogue from the unscrambled document text (tests, the fuzz target).
    static MasterCatalog fromDocument(const std::string& text, int loopAllowance);

    /// Rankings in ascending id order of the master table.
    const std::vector<RankingInfo>& rankings() const { return m_rankings; }
    const RankingInfo* find(const std::string& serviceId) const;

    /// "%Y-%m-%d %H:%M:%S" in local time, as the game reads a term; 0 when it does not match.
    static std::time_t convertDate(const std::string& text);

private:
    std::vector<RankingInfo> m_rankings;
};

}  // namespace server
