// A player of the tests: registers over the real API and sends what a game would.
#pragma once

#include <httplib.h>
#include <picojson.h>

#include <string>

namespace servertest {

struct Answer {
    int status = 0;
    std::string body;
    picojson::value json() const {
        picojson::value v;
        picojson::parse(v, body);
        return v;
    }
};

class ApiClient {
public:
    explicit ApiClient(int port) : m_port(port) {}

    Answer call(const std::string& method, const std::string& path, const std::string& token = "", const std::string& body = "") const;
    /// Registers a player and returns its token (empty when refused).
    std::string registerPlayer(const std::string& name) const;
    Answer putScore(const std::string& token, const std::string& ranking, long long score) const;

private:
    int m_port;
};

}  // namespace servertest
