// ApiServer: pelto-server's routes — the asset folder, the time document, players, score
// writes and the ranking lists. Every answer comes from the store and the master data: the
// process keeps nothing another process would need, so any number can run side by side.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "AssetFiles.h"
#include "GuardedHttpServer.h"
#include "MasterCatalog.h"
#include "ServerOptions.h"
#include "Store.h"

namespace server {

class ApiServer {
public:
    static constexpr size_t kMaxBodyBytes = 4096;

    ApiServer(const ServerOptions& options, Store& store, MasterCatalog catalog);

    /// Binds the listening address; false when it cannot.
    bool bind();
    /// Serves until stop(); false when the server could not run.
    bool run();
    void stop() { m_http.stop(); }
    int port() const { return m_port; }

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    void addRoutes();
    void registerPlayer(const Request& req, Response& res);
    void putScore(const Request& req, Response& res);
    void listRankings(const Request& req, Response& res);
    void topList(const Request& req, Response& res);
    void aroundList(const Request& req, Response& res);
    httplib::Server::HandlerResponse guardBody(const Request& req, Response& res);
    void onException(Response& res, std::exception_ptr error);

    std::optional<Player> authorised(const Request& req, Response& res);
    const RankingInfo* rankingOf(const Request& req, Response& res);
    bool allowed(const std::string& key, int perSecond, Response& res);
    std::optional<int> limitOf(const Request& req, Response& res);
    void scoreChecked(const RankingInfo& ranking, const Player& player, int64_t score, Response& res);

    ServerOptions m_options;
    Store& m_store;
    MasterCatalog m_catalog;
    AssetFiles m_assets;
    GuardedHttpServer m_http;
    int m_port = 0;
};

}  // namespace server
