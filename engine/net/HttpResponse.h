// The outcome of one HTTP request: success flag, status code and the body bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpRequest;

class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : m_request(std::move(request)) {}

    /// True for an HTTP(S) answer with a 2xx status, or a file URL whose file was read.
    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool succeed) { m_succeed = succeed; }
    /// The HTTP status (0 for file URLs and for requests that got no answer).
    long getResponseCode() const { return m_responseCode; }
    void setResponseCode(long code) { m_responseCode = code; }
    const std::vector<char>& getResponseData() const { return m_data; }
    std::vector<char>& responseData() { return m_data; }
    /// Why the transfer failed ("" when it did not).
    const std::string& getErrorBuffer() const { return m_error; }
    void setErrorBuffer(const std::string& error) { m_error = error; }
    HttpRequest* getHttpRequest() const { return m_request.get(); }

private:
    std::shared_ptr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_data;
    std::string m_error;
};

}  // namespace engine
