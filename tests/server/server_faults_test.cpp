// Faults with real parts: the server killed in the middle of writes (nothing half-written, every
// acknowledged write kept) on both stores, and Redis restarted under a running server.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ServerApiClient.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

// Breaks off a running process while scores are being written and checks what is left afterwards.
// In the kill test four threads send rising scores and note in Progress what was sent and what was
// acknowledged; a new server on the same store must then hold, for each player, a score between
// the two. The last test keeps the server running and takes Redis away instead, expecting 503 in
// between and the old data after its return.
class ServerKilled : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        folder = temporaryFolder("pelto-server-kill");
        content = writeContentFolder(folder + "content/");
        store = "sqlite:" + folder + "rankings.db";
        if (GetParam() == "redis") {
            redis = std::make_unique<RedisProcess>(folder);
            store = redis->url();
        }
        server = std::make_unique<ServerProcess>(folder, store, content, options);
    }
    void TearDown() override {
        server.reset();
        redis.reset();
        std::filesystem::remove_all(folder);
    }

    // With the limits this high no write gets a 429. The same options serve the first server and
    // the one started after the kill.
    const std::vector<std::string> options{"--writes-per-address", "1000000", "--writes-per-token", "1000000"};
    std::string folder, content, store;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<ServerProcess> server;
};

// Both vectors are indexed like the tokens, with 0 meaning no score yet. They are used under the
// mutex while the writers run, and without it once these are joined.
struct Progress {
    std::mutex mutex;
    std::vector<long long> acknowledged, sent;
};

// Players write rising scores (1…10, the cap) from several threads until the server dies.
void writeUntilKilled(int port, const std::vector<std::string>& tokens, Progress& progress, std::atomic<bool>& stop, size_t first) {
    ApiClient api(port);
    for (long long score = 1; score <= kOpenCap && !stop; ++score) {
        // Each thread takes every fourth player from its own start, thread 1 for example 1, 5, 9
        // and so on, so no player's scores are sent by two threads at once.
        for (size_t i = first; i < tokens.size() && !stop; i += 4) {
            {
                std::lock_guard<std::mutex> lock(progress.mutex);
                // Noted before the request goes out, because a write can reach the store although
                // its answer is lost. With 6 sent and 5 acknowledged, both 5 and 6 are right after
                // the kill.
                progress.sent[i] = score;
            }
            if (api.putScore(tokens[i], "ev_open", score).status != 200) continue;
            std::lock_guard<std::mutex> lock(progress.mutex);
            progress.acknowledged[i] = score;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_P(ServerKilled, InTheMiddleOfWritesLosesNoAcknowledgedWriteAndHalfWritesNothing) {
    ApiClient api(server->port());
    std::vector<std::string> tokens;
    for (int i = 0; i < 40; ++i) tokens.push_back(api.registerPlayer(std::string(1, 'k').append(std::to_string(i))));
    Progress progress;
    progress.acknowledged.assign(tokens.size(), 0);
    progress.sent.assign(tokens.size(), 0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (size_t t = 0; t < 4; ++t)
        writers.emplace_back([&, t] { writeUntilKilled(server->port(), tokens, progress, stop, t); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The kill comes before the stop flag, so that it hits threads still writing. They reach the
    // server through the fixture's pointer, so they are joined before it is replaced.
    server->kill();
    stop = true;
    for (auto& w : writers) w.join();
    server = std::make_unique<ServerProcess>(folder, store, content, options);
    ApiClient after(server->port());
    size_t scored = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        picojson::value doc = after.call("GET", "/v1/rankings", tokens[i]).json();
        ASSERT_TRUE(doc.is<picojson::object>()) << "player " << i;
        const picojson::value& order = doc.get("rankings").get<picojson::array>()[0].get("order");
        // A player without a score counts as 0, the value both vectors start from, so the two
        // bounds below hold for it too.
        long long kept = order.contains("score") ? std::stoll(order.get("score").to_str()) : 0;
        EXPECT_GE(kept, progress.acknowledged[i]) << "player " << i;
        EXPECT_LE(kept, progress.sent[i]) << "player " << i;
        scored += kept > 0;
    }
    // The list and the scores agree: one entry per player with a score, each with its name.
    picojson::value top = after.call("GET", "/v1/rankings/ev_open/top?limit=100").json();
    const auto& entries = top.get("entries").get<picojson::array>();
    // The limit of 100 covers all 40 players, so a missing or extra entry shows in the count.
    EXPECT_EQ(entries.size(), scored);
    for (const auto& e : entries) EXPECT_EQ(e.get("name").to_str().rfind('k', 0), 0u);
    // Had the kill come before the first write, the checks above would pass without proving
    // anything.
    EXPECT_GT(scored, 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerKilled, ::testing::Values("redis", "sqlite"));

// Redis with an append-only file, restarted under a running server: 503 while it is away, then
// the same players and scores, without restarting pelto-server.
TEST(RedisRestarted, TheServerReconnectsAndAppendOnlyRedisKeptEverything) {
    std::string folder = temporaryFolder("pelto-server-restart");
    std::string content = writeContentFolder(folder + "content/");
    std::filesystem::create_directories(folder + "aof");
    // The second argument is the folder for the append-only file, created beforehand.
    RedisProcess redis(folder, folder + "aof");
    ServerProcess server(folder, redis.url(), content, {"--writes-per-token", "1000"});
    ApiClient api(server.port());
    std::string token = api.registerPlayer("残る");
    ASSERT_EQ(api.putScore(token, "ev_open", 6).status, 200);
    redis.stop();
    // This 7 is refused and must leave no trace: the list below still shows 6.
    EXPECT_EQ(api.putScore(token, "ev_open", 7).status, 503);
    EXPECT_EQ(api.call("GET", "/healthz").status, 503);
    redis.start();
    // The first request after the restart has to succeed, with no retry on the caller's side.
    Answer list = api.call("GET", "/v1/rankings", token);
    ASSERT_EQ(list.status, 200);
    EXPECT_NE(list.body.find("\"score\":\"6\""), std::string::npos) << list.body;
    EXPECT_EQ(api.putScore(token, "ev_open", 7).json().get("score").to_str(), "7");
    EXPECT_EQ(api.call("GET", "/healthz").status, 200);
    std::filesystem::remove_all(folder);
}

}  // namespace
