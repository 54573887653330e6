// One HTTP request: what to fetch and whom to tell when it is done.
#pragma once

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

private:
    std::string m_url;
    Type m_type = Type::GET;
    Callback m_callback;
    std::string m_tag;
};

}  // namespace engine
