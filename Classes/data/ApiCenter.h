// The GET helper every download of the game goes through. Every download is capped at the
// max_download_bytes setting: a longer or endless body fails instead of filling memory.
#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

class ApiCenter {
public:
    using Callback = engine::HttpRequest::Callback;
    using RequestPtr = std::shared_ptr<engine::HttpRequest>;

    static ApiCenter* getInstance();
    virtual ~ApiCenter() = default;

    /// As the next one, with no connect timeout of its own.
    virtual RequestPtr getData(const std::string& url, Callback callback, bool release);
    /// Sends a GET; a timeout above 0 is this request's connect timeout (seconds), otherwise the
    /// client's holds. Returns the request unless `release` is true (then null: the client alone
    /// keeps it alive).
    virtual RequestPtr getData(const std::string& url, Callback callback, int connectTimeout, bool release);
    /// Sends a request of `type` with a 20-second connect timeout; `target` and `tag` are unused.
    void getData(const std::string& url, engine::HttpRequest::Type type, void* target, const std::string& tag,
                 Callback callback);

    /// The client requests go through (tests point it at their own).
    void setHttpClient(engine::HttpClient* client) { m_client = client; }
    engine::HttpClient* getHttpClient() const;

private:
    ApiCenter() = default;
    static RequestPtr makeRequest(const std::string& url, engine::HttpRequest::Type type, Callback callback,
                                  int connectTimeout);
    static ApiCenter* m_mySingleton;
    engine::HttpClient* m_client = nullptr;
};
