#include "net/HttpClient.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "core/Director.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "net/CurlEasy.h"

namespace engine {
namespace {
// Where libcurl's write callback puts the body, and how much it may put there.
struct BodySink {
    std::vector<char>* body;
    size_t limit;
    bool overflowed;
};

// Keeps the body within its limit: past it, returning less than given makes libcurl stop.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    if (bytes > sink->limit - std::min(sink->limit, sink->body->size())) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// Called by libcurl while a transfer runs: non-zero aborts it (the client is shutting down).
int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool isFileUrl(const std::string& url) { return url.size() >= 5 && strncasecmp(url.c_str(), "file:", 5) == 0; }

void postToDirector(std::function<void()> fn) {
    Director::getInstance()->getScheduler()->runOnMainThread(std::move(fn));
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient(Delivery delivery)
    : m_delivery(delivery ? std::move(delivery) : Delivery(postToDirector)),
      m_alive(std::make_shared<HttpClient*>(this)),
      m_worker([this] { workerLoop(); }) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // Only now, with the worker gone, may the token change: completions already posted see it expired.
    m_alive.reset();
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    Job job = jobFor(std::move(request));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

// The limits are fixed when the request is sent: a later change of the client's settings, or
// another request's own, never reaches a request already queued or running.
HttpClient::Job HttpClient::jobFor(std::shared_ptr<HttpRequest> request) const {
    const int connect = request->getTimeoutForConnect();
    const int read = request->getTimeoutForRead();
    const size_t body = request->getMaxBodySize();
    return {std::move(request),
            connect > 0 ? connect : m_connectTimeout.load(),
            read > 0 ? read : m_readTimeout.load(),
            body > 0 ? body : m_maxBodySize.load(),
            m_lowSpeedBytes.load(),
            m_lowSpeedSeconds.load()};
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        auto response = perform(job);
        if (!m_stopping) deliver(std::move(response));
    }
}

// Only the schemes the game uses; a redirect may never lead to a local file.
void HttpClient::configure(void* h, const Job& job, void* bodySink, char* error) const {
    curl_easy_setopt(h, CURLOPT_URL, job.request->getUrl().c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, bodySink);
    // A body announced too long is refused up front; an unannounced one is cut by appendBody.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBodySize));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(job.lowSpeedBytes));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(job.lowSpeedSeconds));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_stopping);
}

std::shared_ptr<HttpResponse> HttpClient::perform(const Job& job) const {
    auto response = std::make_shared<HttpResponse>(job.request);
    CurlEasy curl;
    if (!curl) {
        response->setErrorBuffer("cannot create a transfer");
        return response;
    }
    char error[CURL_ERROR_SIZE] = {0};
    BodySink sink{&response->responseData(), job.maxBodySize, false};
    configure(curl.get(), job, &sink, error);
    CURLcode rc = curl_easy_perform(curl.get());
    if (sink.overflowed || rc == CURLE_FILESIZE_EXCEEDED) {
        // Nothing of a cut body is kept: it is not the document, and it may be large.
        std::vector<char>().swap(response->responseData());
        response->setErrorBuffer("the body is longer than " + std::to_string(job.maxBodySize) + " bytes");
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    response->setResponseCode(status);
    bool ok = rc == CURLE_OK && (isFileUrl(job.request->getUrl()) || (status >= 200 && status < 300));
    response->setSucceed(ok);
    if (rc != CURLE_OK) response->setErrorBuffer(error[0] ? error : curl_easy_strerror(rc));
    else if (!ok) response->setErrorBuffer("HTTP status " + std::to_string(status));
    return response;
}

void HttpClient::deliver(std::shared_ptr<HttpResponse> response) {
    std::weak_ptr<HttpClient*> alive = m_alive;
    m_delivery([alive, response = std::move(response)] {
        auto client = alive.lock();
        if (!client) return;
        const auto& callback = response->getHttpRequest()->getResponseCallback();
        if (callback) callback(*client, response.get());
    });
}

}  // namespace engine
