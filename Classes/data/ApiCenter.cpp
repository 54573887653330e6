/*
 * Builds download requests and sends them through one HTTP client: the one set with setHttpClient,
 * or else the engine's shared instance. Both GET forms and the typed form get their request from
 * makeRequest, so the size cap reaches each of them. They differ in the connect timeout and in
 * whether the caller gets the request back.
 */
#include "data/ApiCenter.h"

#include "data/GameSettings.h"

namespace {
// The connect timeout of the typed form.
constexpr int kTypedConnectTimeout = 20;
}

ApiCenter* ApiCenter::m_mySingleton = nullptr;

ApiCenter* ApiCenter::getInstance() {
    if (!m_mySingleton) m_mySingleton = new ApiCenter();
    return m_mySingleton;
}

engine::HttpClient* ApiCenter::getHttpClient() const {
    return m_client ? m_client : engine::HttpClient::getInstance();
}

ApiCenter::RequestPtr ApiCenter::getData(const std::string& url, Callback callback, bool release) {
    return getData(url, std::move(callback), 0, release);
}

ApiCenter::RequestPtr ApiCenter::getData(const std::string& url, Callback callback, int connectTimeout,
                                         bool release) {
    RequestPtr request = makeRequest(url, engine::HttpRequest::Type::GET, std::move(callback), connectTimeout);
    getHttpClient()->send(request);
    return release ? nullptr : request;
}

void ApiCenter::getData(const std::string& url, engine::HttpRequest::Type type, void*, const std::string&,
                        Callback callback) {
    // An empty std::function throws when it is called, so a caller that passes none gets one that
    // does nothing.
    if (!callback) callback = [](engine::HttpClient*, engine::HttpResponse*) {};
    getHttpClient()->send(makeRequest(url, type, std::move(callback), kTypedConnectTimeout));
}

// The limits travel with the request: the client is shared, and its settings belong to every caller.
ApiCenter::RequestPtr ApiCenter::makeRequest(const std::string& url, engine::HttpRequest::Type type,
                                             Callback callback, int connectTimeout) {
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(url);
    request->setRequestType(type);
    request->setResponseCallback(std::move(callback));
    request->setTimeoutForConnect(connectTimeout);
    // Read anew for each request, so a changed setting counts from the next download on.
    request->setMaxBodySize(static_cast<size_t>(GameSettings::getInstance().maxDownloadBytes));
    return request;
}
