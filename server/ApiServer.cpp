/*
 * Serves the ranking API, the assets, a health check and the time over HTTP, with players and
 * scores kept in a Store. bind must succeed before run, which then blocks while serving. Requests
 * pass guardBody first and then reach their route's handler on a pool thread. The helpers
 * authorised, rankingOf, limitOf and allowed write the refusal themselves when they fail, so a
 * handler just returns; exceptions thrown by handlers end in onException.
 */
#include "ApiServer.h"

#include <picojson.h>

#include <cstdio>
#include <ctime>
#include <utility>

#include "RequestParser.h"
#include "TokenCrypto.h"

namespace server {
namespace {
using picojson::value;

void json(httplib::Response& res, int status, const value& body) {
    res.status = status;
    res.set_content(body.serialize(), "application/json");
}

void refuse(httplib::Response& res, int status, const char* why) {
    json(res, status, value(picojson::object{{"error", value(why)}}));
}

// picojson holds numbers as double, so integers are exact only up to 2^53.
value number(int64_t n) { return value(static_cast<double>(n)); }

value entriesOf(const std::vector<RankEntry>& entries) {
    picojson::array list;
    for (const auto& e : entries)
        list.push_back(value(picojson::object{{"rank", number(e.rank)}, {"name", value(e.name)}, {"score", number(e.score)}}));
    return value(picojson::object{{"entries", value(list)}});
}

ConnectionLimits limitsOf(const ServerOptions& o) {
    ConnectionLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(o.requestDeadlineMs);
    return limits;
}
}  // namespace

ApiServer::ApiServer(const ServerOptions& options, Store& store, MasterCatalog catalog)
    : m_options(options), m_store(store), m_catalog(std::move(catalog)), m_assets(options.content), m_http(limitsOf(options)) {
    int threads = options.threads;
    // httplib takes ownership of the pool returned here. The count is captured by value, as the
    // function runs later, when listening starts.
    m_http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    m_http.set_payload_max_length(kMaxBodyBytes);
    addRoutes();
}

bool ApiServer::bind() {
    // Port 0 lets the system choose. Both branches leave -1 in m_port on failure, so one test
    // covers them, and the backlog is widened only on a bound socket.
    if (m_options.port == 0) m_port = m_http.bind_to_any_port(m_options.host);
    else m_port = m_http.bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    return m_port > 0 && m_http.widenBacklog(1024);
}

bool ApiServer::run() { return m_http.listen_after_bind(); }

void ApiServer::addRoutes() {
    m_http.set_pre_routing_handler([this](const Request& req, Response& res) { return guardBody(req, res); });
    m_http.set_exception_handler(
        [this](const Request&, Response& res, std::exception_ptr e) { onException(res, std::move(e)); });
    m_http.Get("/healthz", [this](const Request&, Response& res) {
        // A store that is down gives 503, so a monitor can go by the status alone.
        bool up = m_store.healthy();
        json(res, up ? 200 : 503, value(picojson::object{{"status", value(up ? "ok" : "store unavailable")}}));
    });
    m_http.Get("/time.json", [](const Request&, Response& res) {
        json(res, 200, value(picojson::object{{"serverTime", number(static_cast<int64_t>(std::time(nullptr)))}}));
    });
    m_http.Get("/assets/(.*)", [this](const Request& req, Response& res) { m_assets.serve(req.matches[1], req, res); });
    m_http.Post("/v1/players", [this](const Request& req, Response& res) { registerPlayer(req, res); });
    m_http.Put("/v1/rankings/([^/]+)/score", [this](const Request& req, Response& res) { putScore(req, res); });
    // Patterns must match the whole path, so this route does not catch the "top" and "around" ones
    // below.
    m_http.Get("/v1/rankings", [this](const Request& req, Response& res) { listRankings(req, res); });
    m_http.Get("/v1/rankings/([^/]+)/top", [this](const Request& req, Response& res) { topList(req, res); });
    m_http.Get("/v1/rankings/([^/]+)/around", [this](const Request& req, Response& res) { aroundList(req, res); });
}

httplib::Server::HandlerResponse ApiServer::guardBody(const Request& req, Response& res) {
    // Refused before httplib reads the body: a long one is never held in memory.
    const std::string length = req.get_header_value("Content-Length");
    // The length test comes first and keeps strtoul to at most five characters: "123456" is
    // refused without being converted. A missing header reads as "", which converts to 0 and
    // passes.
    if (length.size() <= 5 && std::strtoul(length.c_str(), nullptr, 10) <= kMaxBodyBytes) return httplib::Server::HandlerResponse::Unhandled;
    refuse(res, 400, "the body is longer than 4096 bytes");
    // The unread body cannot start the next request.
    res.set_header("Connection", "close");
    GuardedHttpServer::closeAfterThisRequest();
    // Handled ends the request here, so no route runs.
    return httplib::Server::HandlerResponse::Handled;
}

// Turns a handler's exception into an answer: 503 for a store outage, 500 for other standard
// exceptions. The details go to stderr, and the client gets a fixed text.
void ApiServer::onException(Response& res, std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const StoreUnavailable& e) {
        std::fprintf(stderr, "pelto-server: store unavailable: %s\n", e.what());
        refuse(res, 503, "store unavailable");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelto-server: %s\n", e.what());
        refuse(res, 500, "internal error");
    }
}

// On false the 429 is already written and the caller must not answer again.
bool ApiServer::allowed(const std::string& key, int perSecond, Response& res) {
    if (m_store.allowWrite(key, perSecond)) return true;
    refuse(res, 429, "too many writes; try again in a second");
    return false;
}

std::optional<Player> ApiServer::authorised(const Request& req, Response& res) {
    auto token = RequestParser::bearerToken(req.get_header_value("Authorization"));
    // The store is asked for the token's SHA-256, not the token. A missing header and an unknown
    // token get the same 401.
    auto player = token ? m_store.findPlayer(TokenCrypto::sha256Hex(*token)) : std::nullopt;
    if (!player) refuse(res, 401, "no or unknown token");
    return player;
}

// For routes whose first capture is the ranking id. The form of the id is checked before the
// catalog is searched, and both failures give 404. The pointer comes from m_catalog and is not the
// caller's to free.
const RankingInfo* ApiServer::rankingOf(const Request& req, Response& res) {
    const std::string id = req.matches[1];
    const RankingInfo* ranking = RequestParser::isRankingId(id) ? m_catalog.find(id) : nullptr;
    if (!ranking) refuse(res, 404, "unknown ranking");
    return ranking;
}

std::optional<int> ApiServer::limitOf(const Request& req, Response& res) {
    // has_param is passed as well because get_param_value gives "" both for an absent parameter
    // and for an empty one.
    auto limit = RequestParser::limit(req.get_param_value("limit"), req.has_param("limit"), 10);
    if (!limit) refuse(res, 400, "limit is a number from 1 to 100");
    return limit;
}

void ApiServer::registerPlayer(const Request& req, Response& res) {
    // Counted before the name is read, so refused names use up the address's allowance too.
    if (!allowed("address:" + req.remote_addr, m_options.writesPerAddress, res)) return;
    auto name = RequestParser::playerName(req.body);
    if (!name) return refuse(res, 400, "name: 1 to 16 characters of UTF-8, no control characters");
    for (int attempt = 0; attempt < 3; ++attempt) {
        Player player{TokenCrypto::randomHex(16), *name};
        std::string token = TokenCrypto::randomHex(32);
        // When the store does not take the player, the next round draws a fresh id and token;
        // after three rounds the answer is 500.
        if (!m_store.createPlayer(player, TokenCrypto::sha256Hex(token))) continue;
        // The client must keep this token: the store was given only its hash, so it cannot be sent
        // again.
        return json(res, 201, value(picojson::object{{"id", value(player.id)}, {"token", value(token)}}));
    }
    refuse(res, 500, "could not register");
}

void ApiServer::putScore(const Request& req, Response& res) {
    auto token = RequestParser::bearerToken(req.get_header_value("Authorization"));
    // One step counts the write against the address and the token and finds the player.
    Writer writer = m_store.findWriter(token ? TokenCrypto::sha256Hex(*token) : std::string("-"), m_options.writesPerToken,
                                       req.remote_addr, m_options.writesPerAddress);
    // The order decides which refusal is seen: address limit, unknown player, token limit, and
    // only then the ranking and the body.
    if (!writer.addressWithinLimit) return refuse(res, 429, "too many writes from this address; try again in a second");
    if (!writer.player) return refuse(res, 401, "no or unknown token");
    if (!writer.withinLimit) return refuse(res, 429, "too many writes; try again in a second");
    const RankingInfo* ranking = rankingOf(req, res);
    if (!ranking) return;
    auto score = RequestParser::score(req.body);
    if (!score) return refuse(res, 400, "the body is {\"score\": N} with an integer N");
    scoreChecked(*ranking, *writer.player, *score, res);
}

void ApiServer::scoreChecked(const RankingInfo& ranking, const Player& player, int64_t score, Response& res) {
    // Both bounds are inclusive: with a maxScore of 5000, 5000 passes and 5001 gets 422. This
    // comes before the time check, so an impossible score gets 422 even when the ranking is
    // closed.
    if (score < 0 || score > ranking.maxScore || score > Store::kMaxScore)
        return refuse(res, 422, "the score is beyond what the event stages can give");
    std::time_t now = std::time(nullptr);
    // The start and end seconds themselves still count as running.
    if (now < ranking.start || now > ranking.end) return refuse(res, 409, "the ranking is not running");
    Standing s = m_store.submitBest(ranking.serviceId, player, score);
    // Reports the standing returned by the store, which need not hold the score just sent.
    // RankingClient confirms a send only if "rank" is present.
    json(res, 200, value(picojson::object{{"rank", number(s.rank)}, {"score", number(s.score)}}));
}

void ApiServer::listRankings(const Request& req, Response& res) {
    auto player = authorised(req, res);
    if (!player) return;
    picojson::array list;
    for (const auto& ranking : m_catalog.rankings()) {
        picojson::object order;
        // Without a standing, "order" stays an empty object and the ranking is still listed. Rank
        // and score are strings here, unlike the numbers in the other answers, so readers of this
        // document must expect text.
        if (auto s = m_store.standing(ranking.serviceId, player->id))
            order = {{"rank", value(std::to_string(s->rank))}, {"name", value(player->name)}, {"score", value(std::to_string(s->score))}};
        list.push_back(value(picojson::object{{"ranking", value(picojson::object{{"id", value(ranking.serviceId)}})},
                                              {"order", value(order)}}));
    }
    json(res, 200, value(picojson::object{{"rankings", value(list)}}));
}

// Needs no token. An unknown ranking is refused before the limit is looked at.
void ApiServer::topList(const Request& req, Response& res) {
    const RankingInfo* ranking = rankingOf(req, res);
    if (!ranking) return;
    auto limit = limitOf(req, res);
    if (limit) json(res, 200, entriesOf(m_store.top(ranking->serviceId, *limit)));
}

// The token is checked first, so a caller without one gets 401 even for an unknown ranking. The
// player's id tells the store whose neighbourhood to return.
void ApiServer::aroundList(const Request& req, Response& res) {
    auto player = authorised(req, res);
    if (!player) return;
    const RankingInfo* ranking = rankingOf(req, res);
    if (!ranking) return;
    auto limit = limitOf(req, res);
    if (limit) json(res, 200, entriesOf(m_store.around(ranking->serviceId, player->id, *limit)));
}

}  // namespace server
