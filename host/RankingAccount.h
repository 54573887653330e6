// RankingAccount: the player's id and token on the ranking server, kept in the data folder
// (file mode 0600, written whole or not at all). The token is a password: never logged.
#pragma once

#include <optional>
#include <string>

namespace host {

struct RankingCredentials {
    std::string id;
    std::string token;
};

class RankingAccount {
public:
    static constexpr const char* kFileName = "ranking_account.json";
    static constexpr size_t kMaxFileBytes = 4096;

    explicit RankingAccount(std::string path) : m_path(std::move(path)) {}

    /// The credentials kept for `serverUrl`; none when the file is absent, not a regular file,
    /// too long, malformed, or written for another server.
    std::optional<RankingCredentials> load(const std::string& serverUrl) const;
    /// Replaces the file (0600) through a temporary one; false when it cannot be written.
    bool save(const std::string& serverUrl, const RankingCredentials& credentials) const;
    /// Drops the file: the server no longer knows the token.
    void forget() const;

private:
    std::string m_path;
};

}  // namespace host
