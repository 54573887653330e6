// Two players, each in a data folder of their own, play event stages through the real game
// against one pelto-server on a real Redis: each one's event record ends with its own rank of
// two, and the top list holds both. Then the faults: Redis stopped (the server answers 503, the
// game plays on and heals at its next send).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ServerApiClient.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

class GameAgainstServer : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temporaryFolder("pelto-game-server");
        redis = std::make_unique<RedisProcess>(folder);
        // A headless session plays a dozen stages a second, each clear a send: far more writes
        // than a player's, so the per-token limit is raised for these runs.
        server = std::make_unique<ServerProcess>(folder, redis->url(), PELTO_SOURCE "/res/assets",
                                                 std::vector<std::string>{"--writes-per-token", "200"});
    }
    void TearDown() override {
        server.reset();
        redis.reset();
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    // One run of the game; its exit code (the standard output goes to <player>.out).
    int play(const std::string& player, const std::string& name, const std::vector<std::string>& args) {
        std::vector<std::string> argv{PELTO_GAME_BIN, "--headless", "--data-dir", folder + player};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess game(argv, folder + player + ".out",
                          {"PELTO_RANKING_URL=" + server->url(), "PELTO_PLAYER_NAME=" + name, "SDL_VIDEODRIVER=dummy",
                           "SDL_AUDIODRIVER=dummy",
                           // Under make asan: SDL's own allocations that the game cannot free.
                           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text, the folder joined in
                           "LSAN_OPTIONS=suppressions=" PELTO_SOURCE "/tests/lsan.supp"});
        return game.wait(120);
    }

    // The event's record in the player's database, read with the sqlcipher tool.
    std::string eventRecord(const std::string& player) {
        std::string out = folder + player + ".query";
        std::string command = "printf \"PRAGMA key = 'Pe1t0Db8';\\nSELECT rank || ':' || score FROM user_ranking WHERE id = 1;\\n\" | "
                              "sqlcipher -batch -noheader '" + folder + player + "/pelto.db' > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string text = readFile(out);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    }

    std::string topList() const {
        return ApiClient(server->port()).call("GET", "/v1/rankings/pelto_event_01/top").body;
    }

    std::string folder;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(GameAgainstServer, TwoPlayersEachSeeTheirOwnRankOfTwo) {
    ASSERT_EQ(play("alice", "ありす", {"--session"}), 0);
    ASSERT_EQ(play("bob", "ボブ", {"--session"}), 0);
    ASSERT_EQ(play("bob", "ボブ", {"--stage", "4", "--event", "--autoplay"}), 0);
    // Each comes back to the event page, which reads the player's place from the server.
    ASSERT_EQ(play("alice", "ありす", {"--session"}), 0);
    ASSERT_EQ(play("bob", "ボブ", {"--session"}), 0);
    EXPECT_EQ(eventRecord("alice").substr(0, 2), "2:") << eventRecord("alice");
    EXPECT_EQ(eventRecord("bob").substr(0, 2), "1:") << eventRecord("bob");
    std::string top = topList();
    EXPECT_NE(top.find("\"name\":\"ボブ\",\"rank\":1"), std::string::npos) << top;
    EXPECT_NE(top.find("\"name\":\"ありす\",\"rank\":2"), std::string::npos) << top;
    // The account is the player's alone, and its token is in no log.
    struct stat st {};
    ASSERT_EQ(::stat((folder + "alice/ranking_account.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string account = readFile(folder + "alice/ranking_account.json");
    std::string token = account.substr(account.find("\"token\":\"") + 9, 64);
    EXPECT_EQ(readFile(folder + "alice/pelto.log").find(token), std::string::npos);
    EXPECT_EQ(readFile(folder + "server.log").find(token), std::string::npos);
}

TEST_F(GameAgainstServer, WithRedisStoppedTheGamePlaysOnAndItsNextSendHeals) {
    ASSERT_EQ(play("alice", "ありす", {"--stage", "1", "--event", "--autoplay"}), 0);
    std::string before = topList();
    ASSERT_NE(before.find("ありす"), std::string::npos) << before;
    redis->stop();
    EXPECT_EQ(ApiClient(server->port()).call("GET", "/healthz").status, 503);
    EXPECT_EQ(ApiClient(server->port()).call("GET", "/v1/rankings/pelto_event_01/top").status, 503);
    // The clear is the game's own: stored and reported while the ranking server is failing.
    EXPECT_EQ(play("alice", "ありす", {"--stage", "2", "--event", "--autoplay"}), 0);
    EXPECT_NE(readFile(folder + "alice.out").find("result: cleared"), std::string::npos);
    // This Redis kept nothing: the player registers again and its total, sent again, heals.
    redis->start();
    ASSERT_EQ(play("alice", "ありす", {"--stage", "3", "--event", "--autoplay"}), 0);
    std::string healed = topList();
    EXPECT_NE(healed.find("\"score\":10"), std::string::npos) << healed;
}

}  // namespace
