/*
 * Sends each request over a new HTTP connection to the loopback port and turns the outcome into an
 * Answer; registering a player and putting a score are thin wrappers over that one call.
 */
#include "ServerApiClient.h"

namespace servertest {

Answer ApiClient::call(const std::string& method, const std::string& path, const std::string& token, const std::string& body) const {
    httplib::Client c("127.0.0.1", m_port);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    httplib::Headers headers;
    // A token that already begins with "Bearer" goes out unchanged; "abc" becomes "Bearer abc".
    if (!token.empty()) headers.emplace("Authorization", token.rfind("Bearer", 0) == 0 ? token : "Bearer " + token);
    httplib::Result r = method == "GET"    ? c.Get(path, headers)
                        : method == "POST" ? c.Post(path, headers, body, "application/json")
                                           : c.Put(path, headers, body, "application/json");
    // Without an HTTP response (refused, timed out) the caller gets status 0 and an empty body.
    if (!r) return {};
    return {r->status, r->body};
}

std::string ApiClient::registerPlayer(const std::string& name) const {
    Answer a = call("POST", "/v1/players", "", picojson::value(picojson::object{{"name", picojson::value(name)}}).serialize());
    if (a.status != 201) return "";
    return a.json().get("token").to_str();
}

Answer ApiClient::putScore(const std::string& token, const std::string& ranking, long long score) const {
    return call("PUT", "/v1/rankings/" + ranking + "/score", token, "{\"score\": " + std::to_string(score) + "}");
}

}  // namespace servertest
