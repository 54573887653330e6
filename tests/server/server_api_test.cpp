// pelto-server through HTTP, on a real Redis and on its SQLite store: the same table for both.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ServerApiClient.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

// Drives a real server process over HTTP and compares its answers with the expected status codes
// and ranking tables. SetUp gives each test its own folder, content, store and server, and the
// test parameter picks Redis or SQLite. Tests register players, keep the returned tokens, send
// scores with them and read the lists back; two tests use raw sockets to send requests that are
// oversized or never finished. The derived fixtures change only the server's options, to bring one
// write limit at a time within reach.
class ServerApi : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        folder = temporaryFolder("pelto-server-test");
        content = writeContentFolder(folder + "content/");
        std::string store = "sqlite:" + folder + "rankings.db";
        // Redis has to be up first, because its address is passed to the server at start. In a
        // SQLite run the pointer stays null and its reset in TearDown does nothing.
        if (GetParam() == "redis") {
            redis = std::make_unique<RedisProcess>(folder);
            store = redis->url();
        }
        // The options come from a virtual call made in SetUp, not in a constructor, so a derived
        // fixture's override takes effect.
        server = std::make_unique<ServerProcess>(folder, store, content, extraOptions());
        api = std::make_unique<ApiClient>(server->port());
    }
    void TearDown() override {
        // The server ends before its store, so it never runs without one here, and the folder goes
        // last because both processes were given it.
        server.reset();
        redis.reset();
        std::filesystem::remove_all(folder);
    }
    // The write limits are far above what these tests send, so a 429 cannot hide the status under
    // test. The slow-client test depends on the 2000 ms deadline.
    virtual std::vector<std::string> extraOptions() const {
        return {"--writes-per-address", "100000", "--writes-per-token", "1000", "--request-deadline-ms", "2000"};
    }

    std::string folder, content;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ApiClient> api;
};

// Forged has the shape of a token, 64 hexadecimal digits, but was never issued; Malformed fails on
// its shape. Both have to end in 401, without telling the caller which it was.
enum class Auth { None, Valid, Forged, Malformed };

struct Case {
    const char* what;
    const char* method;
    std::string path;
    Auth auth;
    std::string body;
    int status;
};

TEST_P(ServerApi, EveryRouteAnswersOrRefusesAsDocumented) {
    const std::string valid = api->registerPlayer("かなで");
    ASSERT_FALSE(valid.empty());
    const std::string score = "/v1/rankings/ev_open/score";
    // The cases share one server and one player. 400 stands for a body or parameter that cannot be
    // read, 422 for an integer outside 0 to the cap, 409 for a ranking whose term is over and 404
    // for an unknown one. Only "the cap itself" stores a score.
    const Case cases[] = {
        {"a name", "POST", "/v1/players", Auth::None, R"({"name": "abcdefghijklmnop"})", 201},
        {"a name of 17 characters", "POST", "/v1/players", Auth::None, R"({"name": "abcdefghijklmnopq"})", 400},
        {"an empty name", "POST", "/v1/players", Auth::None, R"({"name": ""})", 400},
        {"a control character", "POST", "/v1/players", Auth::None, R"({"name": "a\nb"})", 400},
        {"broken UTF-8", "POST", "/v1/players", Auth::None, "{\"name\": \"\xff\xfe\"}", 400},
        {"no token", "PUT", score, Auth::None, R"({"score": 1})", 401},
        {"a forged token", "PUT", score, Auth::Forged, R"({"score": 1})", 401},
        {"a malformed token", "PUT", score, Auth::Malformed, R"({"score": 1})", 401},
        {"an unknown ranking", "PUT", "/v1/rankings/ev_nope/score", Auth::Valid, R"({"score": 1})", 404},
        {"not an object", "PUT", score, Auth::Valid, "[1]", 400},
        {"a fraction", "PUT", score, Auth::Valid, R"({"score": 1.5})", 400},
        {"a text score", "PUT", score, Auth::Valid, R"({"score": "1"})", 400},
        {"a negative score", "PUT", score, Auth::Valid, R"({"score": -1})", 422},
        {"one over the cap", "PUT", score, Auth::Valid, "{\"score\": " + std::to_string(kOpenCap + 1) + "}", 422},
        {"a term that ended", "PUT", "/v1/rankings/ev_closed/score", Auth::Valid, R"({"score": 1})", 409},
        {"the cap itself", "PUT", score, Auth::Valid, "{\"score\": " + std::to_string(kOpenCap) + "}", 200},
        {"the list without a token", "GET", "/v1/rankings", Auth::None, "", 401},
        {"the list with a forged token", "GET", "/v1/rankings", Auth::Forged, "", 401},
        {"the list", "GET", "/v1/rankings", Auth::Valid, "", 200},
        {"top", "GET", "/v1/rankings/ev_open/top?limit=100", Auth::None, "", 200},
        {"top over 100", "GET", "/v1/rankings/ev_open/top?limit=101", Auth::None, "", 400},
        {"top of nothing", "GET", "/v1/rankings/ev_open/top?limit=0", Auth::None, "", 400},
        {"top of an unknown ranking", "GET", "/v1/rankings/zz/top", Auth::None, "", 404},
        {"around without a token", "GET", "/v1/rankings/ev_open/around", Auth::None, "", 401},
        {"around", "GET", "/v1/rankings/ev_open/around?limit=5", Auth::Valid, "", 200},
        {"health", "GET", "/healthz", Auth::None, "", 200},
        {"an asset outside the folder", "GET", "/assets/../CMakeLists.txt", Auth::None, "", 404},
        {"a hidden asset", "GET", "/assets/prd/.secret", Auth::None, "", 404},
    };
    for (const Case& c : cases) {
        std::string token = c.auth == Auth::Valid    ? valid
                            : c.auth == Auth::Forged ? std::string(64, 'f')
                            : c.auth == Auth::Malformed ? "Bearer " + valid + "x"
                                                        : "";
        // EXPECT lets the remaining cases run after a mismatch, and the case's text names the one
        // that failed.
        EXPECT_EQ(api->call(c.method, c.path, token, c.body).status, c.status) << c.what;
    }
}

// Name and rank are joined, as in "B#1", so one comparison covers order, name, rank and score. The
// score has to be a JSON number here, unlike the text score in the /v1/rankings document.
std::vector<std::pair<std::string, long long>> topOf(const ApiClient& api, const std::string& ranking) {
    std::vector<std::pair<std::string, long long>> out;
    picojson::value doc = api.call("GET", "/v1/rankings/" + ranking + "/top?limit=100").json();
    // An error answer has no entries; returning an empty list makes the caller's comparison fail
    // readably instead of reading a member that is not there.
    if (!doc.is<picojson::object>() || !doc.contains("entries")) return out;
    for (const auto& e : doc.get("entries").get<picojson::array>())
        out.emplace_back(e.get("name").to_str() + "#" + e.get("rank").to_str(), static_cast<long long>(e.get("score").get<double>()));
    return out;
}

TEST_P(ServerApi, BestScoresAreKeptAndEqualScoresListWhoeverReachedThemFirst) {
    std::string a = api->registerPlayer("A"), b = api->registerPlayer("B"), c = api->registerPlayer("C");
    EXPECT_EQ(api->putScore(a, "ev_open", 5).json().get("rank").to_str(), "1");
    EXPECT_EQ(api->putScore(b, "ev_open", 7).json().get("rank").to_str(), "1");
    Answer third = api->putScore(c, "ev_open", 5);
    // C ties with A at 5 and only B's 7 is above them, so both have rank 2.
    EXPECT_EQ(third.json().get("rank").to_str(), "2");
    // A lower score changes nothing; the same total again (a resend) neither.
    Answer lower = api->putScore(a, "ev_open", 3);
    // A lower score is not an error: the answer is 200 and carries the best score kept, 5, not the
    // 3 just sent.
    EXPECT_EQ(lower.status, 200);
    EXPECT_EQ(lower.json().get("score").to_str(), "5");
    // The resend must not renew the time at which A reached 5, or C would be listed before A in
    // the next check.
    api->putScore(a, "ev_open", 5);
    using Top = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(topOf(*api, "ev_open"), (Top{{"B#1", 7}, {"A#2", 5}, {"C#2", 5}}));
    api->putScore(c, "ev_open", 6);
    // C leaves the tie with 6 and holds rank 2 alone; A now has two players above it and drops to
    // 3, though its own score did not change.
    EXPECT_EQ(topOf(*api, "ev_open"), (Top{{"B#1", 7}, {"C#2", 6}, {"A#3", 5}}));
}

TEST_P(ServerApi, TheListDocumentHasEveryRankingAndAnEmptyOrderWithoutAScore) {
    std::string a = api->registerPlayer("あおい"), b = api->registerPlayer("B");
    api->putScore(a, "ev_open", 4);
    api->putScore(b, "ev_open", 9);
    picojson::value doc = api->call("GET", "/v1/rankings", a).json();
    const auto& list = doc.get("rankings").get<picojson::array>();
    // Stops the test here if the count is wrong, since the lines below index both elements.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get("ranking").get("id").to_str(), "ev_open");
    // The order belongs to the player whose token was sent: B's 9 is above this player's 4, hence
    // rank 2.
    EXPECT_EQ(list[0].get("order").get("rank").to_str(), "2");
    EXPECT_EQ(list[0].get("order").get("name").to_str(), "あおい");
    EXPECT_EQ(list[0].get("order").get("score").to_str(), "4");
    EXPECT_EQ(list[1].get("ranking").get("id").to_str(), "ev_closed");
    // A ranking whose term is over is still listed, and having no score in it shows as an empty
    // object, not as a missing member.
    EXPECT_TRUE(list[1].get("order").get<picojson::object>().empty());
}

TEST_P(ServerApi, AroundListsThePlayersNextToThisOne) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 7; ++i) {
        tokens.push_back(api->registerPlayer("p" + std::to_string(i)));
        // The scores all differ and stay within the cap of 10, so each player's rank is its index
        // plus one.
        api->putScore(tokens.back(), "ev_open", 10 - i);  // p0 10 … p6 4
    }
    picojson::value doc = api->call("GET", "/v1/rankings/ev_open/around?limit=3", tokens[3]).json();
    const auto& entries = doc.get("entries").get<picojson::array>();
    ASSERT_EQ(entries.size(), 3u);
    // The window of three is centred on the caller, p3 at rank 4, with one neighbour on each side.
    // "p23" is the name p2 followed by rank 3.
    EXPECT_EQ(entries[0].get("name").to_str() + entries[0].get("rank").to_str(), "p23");
    EXPECT_EQ(entries[1].get("name").to_str() + entries[1].get("rank").to_str(), "p34");
    EXPECT_EQ(entries[2].get("name").to_str() + entries[2].get("rank").to_str(), "p45");
    // A registered player without a score has no place to centre on and gets an empty list.
    std::string nobody = api->registerPlayer("none");
    EXPECT_TRUE(api->call("GET", "/v1/rankings/ev_open/around", nobody).json().get("entries").get<picojson::array>().empty());
}

TEST_P(ServerApi, AssetsCarryTypesAndETagsAndTheTimeDocumentIsNow) {
    // A plain HTTP client is used because the checks need response headers and conditional
    // requests.
    httplib::Client c = server->client();
    auto master = c.Get("/assets/prd/resource/game-master.json.encrypted");
    ASSERT_TRUE(master);
    EXPECT_EQ(master->status, 200);
    EXPECT_EQ(master->body, readFile(content + "prd/resource/game-master.json.encrypted"));
    EXPECT_EQ(master->get_header_value("Content-Type"), "application/octet-stream");
    auto version = c.Get("/assets/prd/resource/version-master.json");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->get_header_value("Content-Type"), "application/json");
    std::string etag = version->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // Sending the ETag back unchanged has to give 304, which spares the client a second download
    // of the same content.
    auto again = c.Get("/assets/prd/resource/version-master.json", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    // The link itself lies inside the content folder and its request path looks harmless, but its
    // target is outside. A check of the path text alone would serve it.
    std::filesystem::create_symlink("/etc/passwd", content + "prd/link.json");
    EXPECT_EQ(c.Get("/assets/prd/link.json")->status, 404);
    auto time = c.Get("/time.json");
    ASSERT_TRUE(time);
    picojson::value doc;
    picojson::parse(doc, time->body);
    EXPECT_NEAR(doc.get("serverTime").get<double>(), static_cast<double>(std::time(nullptr)), 5.0);
}

int connectTo(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With this timeout a silent recv returns -1 after one second. Both callers need it:
    // readUntilClosed gets to look at its deadline again, and the slow client takes its pace of
    // one byte a second from it.
    timeval wait{1, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? s : -1;
}

// Everything the server sends until it closes (or `seconds` pass).
std::string readUntilClosed(int s, double seconds) {
    std::string all;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
        ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        // The mark tells an orderly close by the server from running out of time, where the text
        // is returned without it.
        if (n == 0) return all + "<closed>";
        if (n > 0) all.append(buffer, static_cast<size_t>(n));
    }
    return all;
}

// A 5 MB body is refused from its announced length before it is read, and the connection ends.
TEST_P(ServerApi, ABodyOverFourKilobytesIsRefusedUnread) {
    std::string token = api->registerPlayer("big");
    int s = connectTo(server->port());
    ASSERT_GE(s, 0);
    // About 60 kB of the announced 5,242,880 bytes are sent, so a server waiting for the whole
    // body could not answer yet. The part sent begins with a score of 1, which must not be stored.
    std::string head = "PUT /v1/rankings/ev_open/score HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                       "\r\nContent-Length: 5242880\r\n\r\n{\"score\": 1, \"pad\": \"" + std::string(60000, 'x');
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test program.
    ASSERT_EQ(::send(s, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    auto start = std::chrono::steady_clock::now();
    std::string reply = readUntilClosed(s, 5);
    ::close(s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
    EXPECT_NE(reply.find("<closed>"), std::string::npos);
    // Two seconds is also the request deadline, so a faster answer comes from the length check and
    // not from the timeout.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    // The first ranking is ev_open, and its order has no score as long as nothing was taken from
    // the refused body.
    EXPECT_FALSE(api->call("GET", "/v1/rankings", token).json().get("rankings").get<picojson::array>()[0]
                     .get("order").contains("score"));
}

// One byte a second: the request never completes, and the server cuts it after its deadline
// (2 s here) while it goes on answering everyone else.
TEST_P(ServerApi, ASlowClientIsCutAndOthersAreServedMeanwhile) {
    int s = connectTo(server->port());
    ASSERT_GE(s, 0);
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: aaaaaaaaaaaaaaaaaaaa\r\n\r\n";
    auto start = std::chrono::steady_clock::now();
    bool cut = false;
    // The request has over sixty bytes, so at this pace it would take about a minute, far beyond
    // the deadline.
    for (char byte : request) {
        if (::send(s, &byte, 1, MSG_NOSIGNAL) != 1) {
            cut = true;
            break;
        }
        // Asked in each round, while the trickled connection is still open, so one slow client
        // holding up the others would show here.
        EXPECT_EQ(api->call("GET", "/healthz").status, 200);
        char reply[512];
        ssize_t n = ::recv(s, reply, sizeof reply, 0);
        // The cut may show as an orderly close, a 408 answer or a socket error. EAGAIN only means
        // that the server has been silent for this second, and the next byte follows.
        if (n == 0 || (n > 0 && std::string(reply, static_cast<size_t>(n)).find("408") != std::string::npos) ||
            (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            cut = true;
            break;
        }
        // Bytes other than a 408 would be an answer to a request that is not complete yet.
        ASSERT_LE(n, 0) << "the trickled request was answered";
    }
    ::close(s);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(cut);
    // Leaves room for the 2 s deadline, the one-second steps in which a cut is noticed and a slow
    // machine.
    EXPECT_LT(seconds, 6.0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerApi, ::testing::Values("redis", "sqlite"));

// The write limits hold across requests (and, in Redis, across server processes).
class ServerLimits : public ServerApi {
    // The list replaces the base one entirely, so the request deadline is the server's default
    // here. The address limit stays high, which leaves the token limit as the one that can refuse.
    std::vector<std::string> extraOptions() const override {
        return {"--writes-per-address", "100000", "--writes-per-token", "5"};
    }
};

TEST_P(ServerLimits, MoreThanAFewWritesASecondPerTokenAreRefused) {
    std::string token = api->registerPlayer("fast");
    int refused = 0;
    // Sending the same score again still counts as a write. If the loop touches two windows, at
    // most 2 × 5 = 10 writes pass and 12 - 10 = 2 are refused.
    for (int i = 0; i < 12; ++i) refused += api->putScore(token, "ev_open", 1).status == 429;
    // Twelve writes span at most two one-second windows of five.
    EXPECT_GE(refused, 2);
    // Longer than a one-second window, so the next write shows that the refusal does not last.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(api->putScore(token, "ev_open", 2).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerLimits, ::testing::Values("redis", "sqlite"));

}  // namespace

namespace {

// The reverse of ServerLimits: the token limit is out of reach, so a 429 has to come from the
// address limit.
class ServerAddressLimits : public ServerApi {
    std::vector<std::string> extraOptions() const override {
        return {"--writes-per-address", "5", "--writes-per-token", "1000"};
    }
};

// Registrations and score writes from one address share its limit, whatever the tokens.
TEST_P(ServerAddressLimits, MoreThanAFewWritesASecondPerAddressAreRefused) {
    // Lets a full window pass, so that earlier writes from this address do not count against the
    // loop below.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    int refused = 0;
    std::string token;
    for (int i = 0; i < 6; ++i) {
        Answer a = api->call("POST", "/v1/players", "", R"({"name": "n"})");
        refused += a.status == 429;
        // Some registrations may be refused, so the token is taken from the last one that
        // succeeded; the score writes need at least one.
        if (a.status == 201) token = a.json().get("token").to_str();
    }
    ASSERT_FALSE(token.empty());
    for (int i = 0; i < 6; ++i) refused += api->putScore(token, "ev_open", 1).status == 429;
    // Six registrations and six scores make twelve writes, of which two windows of five let at
    // most ten through.
    EXPECT_GE(refused, 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerAddressLimits, ::testing::Values("redis", "sqlite"));

}  // namespace
