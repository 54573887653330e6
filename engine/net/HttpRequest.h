// One HTTP request: what to fetch and whom to tell when it is done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest {
public:
    enum class Type { GET };
    /// Called on the main thread with the client that ran the request and its response.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getResponseCallback() const { return m_callback; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // A request's own limits, so that one caller's timeout never becomes another's: each is 0
    // until set, and 0 takes the client's setting at the time the request is sent.
    /// Seconds allowed for connecting (0: the client's).
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds > 0 ? seconds : 0; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    /// Seconds allowed for the whole transfer (0: the client's).
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds > 0 ? seconds : 0; }
    int getTimeoutForRead() const { return m_readTimeout; }
    /// The largest body this request may bring, in bytes (0: the client's).
    void setMaxBodySize(size_t bytes) { m_maxBodySize = bytes; }
    size_t getMaxBodySize() const { return m_maxBodySize; }

private:
    std::string m_url;
    Type m_type = Type::GET;
    Callback m_callback;
    std::string m_tag;
    int m_connectTimeout = 0;
    int m_readTimeout = 0;
    size_t m_maxBodySize = 0;
};

}  // namespace engine
