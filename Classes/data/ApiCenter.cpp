/*
 * Builds HTTP requests and hands them to one client, which is either the one set on the singleton
 * or the engine's shared one. The timeout and the body cap are settings of that client, not of the
 * request, so they are written just before each send. The answer comes back through the callback
 * stored in the request.
 */
#include "data/ApiCenter.h"

#include "core/GameSettings.h"

namespace {
// The connect timeout of the typed form.
constexpr int kTypedConnectTimeout = 20;
}

ApiCenter* ApiCenter::m_mySingleton = nullptr;

ApiCenter* ApiCenter::getInstance() {
    if (!m_mySingleton) m_mySingleton = new ApiCenter();
    return m_mySingleton;
}

// Looked up again for each request, so a client set later takes effect from the next call.
engine::HttpClient* ApiCenter::getHttpClient() const {
    return m_client ? m_client : engine::HttpClient::getInstance();
}

ApiCenter::RequestPtr ApiCenter::getData(const std::string& url, Callback callback, bool release) {
    // The 0 skips the timeout call below and leaves the client's connect timeout as it stands.
    return getData(url, std::move(callback), 0, release);
}

ApiCenter::RequestPtr ApiCenter::getData(const std::string& url, Callback callback, int connectTimeout,
                                         bool release) {
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback(std::move(callback));
    engine::HttpClient* client = getHttpClient();
    if (connectTimeout > 0) client->setTimeoutForConnect(connectTimeout);
    client->setMaxBodySize(static_cast<size_t>(GameSettings::getInstance().maxDownloadBytes));
    client->send(request);
    return release ? nullptr : request;
}

void ApiCenter::getData(const std::string& url, engine::HttpRequest::Type type, void*, const std::string&,
                        Callback callback) {
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(url);
    request->setRequestType(type);
    // An empty callback is replaced by one that does nothing, so the request carries something
    // callable.
    request->setResponseCallback(callback ? std::move(callback) : [](engine::HttpClient*, engine::HttpResponse*) {});
    engine::HttpClient* client = getHttpClient();
    client->setTimeoutForConnect(kTypedConnectTimeout);
    client->setMaxBodySize(static_cast<size_t>(GameSettings::getInstance().maxDownloadBytes));
    client->send(request);
}
