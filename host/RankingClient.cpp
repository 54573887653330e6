/*
 * Queues ranking jobs from callers and runs them one at a time on a worker thread as blocking
 * libcurl transfers. Public calls push a closure through enqueue; workerLoop takes it and calls
 * runSend or runList, which get the credentials, make one request, check the answer and pass the
 * completion to deliver. m_mutex guards the queue and m_busy, while m_stopping is atomic because
 * it is also read without that lock. A 401 clears the credentials, so the next job registers anew.
 */
#include "RankingClient.h"

#include <picojson.h>

#include <random>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/net/CurlEasy.h"

namespace host {
namespace {
// What collect needs for one transfer. body points into the Answer being filled by request, so
// that Answer must stay in place until curl_easy_perform returns.
struct Sink {
    std::string* body;
    bool overflowed = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    // Returning fewer bytes than were offered makes libcurl fail the transfer, so a huge answer
    // ends early instead of filling memory. A body of exactly kMaxAnswerBytes still passes.
    if (sink->body->size() + bytes > RankingClient::kMaxAnswerBytes) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

// A non-zero result makes libcurl abort the transfer, so the destructor can join the worker
// without sitting out the timeouts. `user` is the address of m_stopping.
int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The JSON object of an answer, or nothing: a garbled answer counts as no answer.
std::optional<picojson::object> objectOf(const std::string& body) {
    picojson::value doc;
    // parseJson returns an error text, empty on success. Valid JSON that is not an object, such as
    // [1], is turned down as well.
    if (!engine::parseJson(body, doc).empty() || !doc.is<picojson::object>()) return std::nullopt;
    return doc.get<picojson::object>();
}

// A missing member and one that is not a string both give "", so credentials() can test for either
// with empty().
std::string textMember(const picojson::object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
}

bool isListDocument(const std::string& body) {
    auto doc = objectOf(body);
    // count comes before at, which would throw on a missing key.
    return doc && doc->count("rankings") && doc->at("rankings").is<picojson::array>();
}

// A ranking id of the master data, escaped so that it stays one segment of the path.
std::string pathSegment(const std::string& text) {
    // "a/b" becomes "a%2Fb". The result is libcurl's memory and goes back through curl_free, which
    // accepts the null of a failed call.
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// Request paths begin with "/", so a slash kept here would be doubled. The trimmed form is also
// what the account file is loaded and saved under, so both spellings find the same account.
std::string trimmedUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

std::string RankingClient::defaultPlayerName() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string name = "プレイヤー";
    // Each digit is drawn separately, so leading zeros survive: 0, 4, 2, 7 gives "プレイヤー0427".
    for (int i = 0; i < 4; ++i) name += static_cast<char>('0' + digit(device));
    return name;
}

RankingClient::RankingClient(Options options, Delivery delivery)
    : m_options(std::move(options)),
      m_delivery(std::move(delivery)),
      m_account(m_options.accountPath),
      m_alive(std::make_shared<RankingClient*>(this)) {
    m_options.serverUrl = trimmedUrl(m_options.serverUrl);
    if (m_options.playerName.empty()) m_options.playerName = defaultPlayerName();
    // Started last: the worker reads m_options and m_account, so the URL and name must be settled
    // first.
    m_worker = std::thread([this] { workerLoop(); });
}

RankingClient::~RankingClient() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and going to sleep.
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // Reset only after the join, because deliver reads m_alive on the worker. From here on,
    // completions still waiting with the main thread find the weak pointer expired and do nothing.
    m_alive.reset();
}

void RankingClient::sendScore(const std::string& rankingId, int64_t score, std::function<void()> confirmed) {
    // Arguments are copied into the job, since it runs after this call has returned. Capturing
    // `this` holds because the destructor joins the worker before the members go.
    enqueue([this, rankingId, score, confirmed = std::move(confirmed)] { runSend(rankingId, score, confirmed); });
}

void RankingClient::requestList(std::function<void(const std::string&)> received) {
    enqueue([this, received = std::move(received)] { runList(received); });
}

void RankingClient::enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The running job has already left the queue, so it does not count towards kMaxQueued. A
        // dropped job's callback is not called.
        if (m_jobs.size() >= kMaxQueued) m_jobs.pop_front();
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RankingClient::workerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Reached at start and after each job. Clearing m_busy under the lock and then
            // notifying is what lets finish see that the last job is done.
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop, so finish cannot find an empty queue while a job
            // taken from it has yet to run.
            m_busy = true;
        }
        // Runs without the lock, so callers can queue more work during a slow transfer.
        job();
    }
}

// Covers the requests, not their completions: those may still be waiting with m_delivery when this
// returns true. A job that failed counts as run.
bool RankingClient::finish(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, limit, [this] { return m_jobs.empty() && !m_busy; });
}

void RankingClient::deliver(std::function<void()> fn) {
    if (m_stopping) return;
    std::weak_ptr<RankingClient*> alive = m_alive;
    m_delivery([alive, fn = std::move(fn)] {
        // Checked when the completion runs rather than when it is queued, since the client may be
        // destroyed in between.
        if (alive.lock()) fn();
    });
}

void RankingClient::runSend(const std::string& rankingId, int64_t score, const std::function<void()>& confirmed) {
    auto account = credentials();
    if (!account) return;
    Answer a = request("PUT", "/v1/rankings/" + pathSegment(rankingId) + "/score", "{\"score\":" + std::to_string(score) + "}", account->token);
    // This score is not sent again here; dropping the credentials only prepares the next request.
    if (a.status == 401) return dropCredentials();
    auto doc = objectOf(a.body);
    // A 200 alone is not enough: the body must be an object with a "rank" member, so a page from
    // some other server does not confirm the score.
    if (a.status != 200 || !doc || !doc->count("rank")) {
        engine::log("ranking: the score of %s was not taken (HTTP %ld); the next send retries", rankingId.c_str(), a.status);
        return;
    }
    deliver(confirmed);
}

void RankingClient::runList(const std::function<void(const std::string&)>& received) {
    auto account = credentials();
    if (!account) return;
    Answer a = request("GET", "/v1/rankings", "", account->token);
    if (a.status == 401) return dropCredentials();
    if (a.status != 200 || !isListDocument(a.body)) {
        engine::log("ranking: no ranking list from the server (HTTP %ld)", a.status);
        return;
    }
    std::string body = std::move(a.body);
    // The text goes on as received; parsing it above served only as a check.
    deliver([received, body] { received(body); });
}

// Looks in memory, then in the file, then registers, so a registration happens only when both are
// empty. Runs on the worker, and a failure leaves m_credentials empty so that the next job tries
// again.
std::optional<RankingCredentials> RankingClient::credentials() {
    if (!m_credentials) m_credentials = m_account.load(m_options.serverUrl);
    if (m_credentials) return m_credentials;
    std::string body = picojson::value(picojson::object{{"name", picojson::value(m_options.playerName)}}).serialize();
    // The empty token makes request leave out the Authorization header.
    Answer a = request("POST", "/v1/players", body, "");
    auto doc = objectOf(a.body);
    RankingCredentials c{doc ? textMember(*doc, "id") : "", doc ? textMember(*doc, "token") : ""};
    if (a.status != 201 || c.id.empty() || c.token.empty()) {
        engine::log("ranking: cannot register with the ranking server (HTTP %ld); retried at the next request", a.status);
        return std::nullopt;
    }
    // A failed save is only logged: the credentials still serve for as long as this client lives.
    if (!m_account.save(m_options.serverUrl, c)) engine::log("ranking: cannot keep the ranking account in the data folder");
    engine::log("ranking: registered with the ranking server as player %s", c.id.c_str());
    m_credentials = c;
    return m_credentials;
}

void RankingClient::dropCredentials() {
    engine::log("ranking: the ranking server does not know this player any more; registering again at the next request");
    // Memory and file must both go, or credentials() would bring the refused token back from the
    // file.
    m_credentials.reset();
    m_account.forget();
}

void RankingClient::configure(void* handle, const char* method, const std::string& url, const std::string& body,
                              curl_slist* headers, void* sink) const {
    CURL* h = handle;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // No redirects: the token goes to the ranking server and nowhere else.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method);
    // libcurl keeps only the pointer given to CURLOPT_POSTFIELDS, so `body` must live until the
    // transfer ends. The option alone would mean POST; the custom method set above turns it into
    // PUT where needed.
    if (std::string(method) != "GET") curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, m_options.connectSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, m_options.totalSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, sink);
    // The progress callback is called only while NOPROGRESS is 0.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_stopping);
}

// Any failure (no handle, transport error, timeout, abort, overlong body) returns status 0 and an
// empty body, so callers need only compare the status with the one they expect.
RankingClient::Answer RankingClient::request(const char* method, const std::string& path, const std::string& body,
                                             const std::string& token) const {
    Answer answer;
    engine::CurlEasy curl;
    if (!curl) return answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    const std::string authorization = "Authorization: Bearer " + token;
    if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
    Sink sink{&answer.body};
    configure(curl.get(), method, m_options.serverUrl + path, body, headers, &sink);
    CURLcode rc = curl_easy_perform(curl.get());
    // Freed only after the transfer, because libcurl uses the list without copying it.
    curl_slist_free_all(headers);
    if (rc == CURLE_OK && !sink.overflowed) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    else answer.body.clear();
    return answer;
}

}  // namespace host
