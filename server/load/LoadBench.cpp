// pelto-server-load: many players against one pelto-server on loopback, bounded in count and
// time. Registers the players, sends score writes and top/around reads over N keep-alive
// connections, and prints the rate and p50/p99 latency of each phase. See docs/performance.md.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string ranking = "pelto_event_01";
    int players = 10000, writes = 100000, reads = 20000, connections = 64, maxScore = 2300;
    double maxSeconds = 120;
};

// The result of one phase. latenciesMs has an entry for each request made, failed ones included; a
// status other than `expected` counts as a failure.
struct Phase {
    const char* name;
    int expected;
    std::vector<double> latenciesMs;
    std::map<int, long> failures;  // by status, 0 for no answer
    double seconds = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--port") o.port = std::stoi(value);
        else if (key == "--ranking") o.ranking = value;
        else if (key == "--players") o.players = std::stoi(value);
        else if (key == "--writes") o.writes = std::stoi(value);
        else if (key == "--reads") o.reads = std::stoi(value);
        else if (key == "--connections") o.connections = std::stoi(value);
        else if (key == "--max-score") o.maxScore = std::stoi(value);
        else if (key == "--max-seconds") o.maxSeconds = std::stod(value);
        else return false;
    }
    // argv[0] makes argc odd when each option has its value. A lone --port gives argc 2, skips the
    // loop and is refused here.
    return argc % 2 == 1 && o.players > 0 && o.connections > 0 && o.connections <= 1024;
}

// Runs `count` requests spread over the connections; `request(client, i)` gives the status.
void runPhase(const Options& o, Phase& phase, int count, Clock::time_point deadline,
              const std::function<int(httplib::Client&, int, std::mt19937&)>& request) {
    // Hands each index to one thread only, which lets the registration phase use it as the
    // player's number.
    std::atomic<int> next{0};
    std::mutex mutex;
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client(o.host, o.port);
            client.set_keep_alive(true);
            // Turns off Nagle's algorithm, which could hold back small packets and distort the
            // latencies.
            client.set_tcp_nodelay(true);
            // The deadline is checked only between requests, so these timeouts, in seconds, limit
            // how long a silent server can hold a thread past it.
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // A fixed seed per connection (1, 7920, ...) gives each thread its own sequence, the
            // same in every run.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1u);
            // Results stay local to the thread until its loop ends, so no lock is taken between
            // timed requests.
            std::vector<double> mine;
            std::map<int, long> failed;
            for (int i; (i = next++) < count && Clock::now() < deadline;) {
                auto t0 = Clock::now();
                int status = request(client, i, random);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (status != phase.expected) ++failed[status];
            }
            std::lock_guard<std::mutex> lock(mutex);
            phase.latenciesMs.insert(phase.latenciesMs.end(), mine.begin(), mine.end());
            for (const auto& [status, n] : failed) phase.failures[status] += n;
        });
    // The threads use this function's locals by reference, so they must finish before it returns;
    // after that the phase can be read without the lock.
    for (auto& t : threads) t.join();
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy because it sorts. Four values at p = 0.50 give index 2, the third smallest; the min
// keeps p = 1 inside the vector.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

long failures(const Phase& p) {
    long n = 0;
    for (const auto& [status, count] : p.failures) n += count;
    return n;
}

void report(const Phase& p) {
    // The rate counts failed requests too, so read it together with the failure column.
    double rate = p.seconds > 0 ? static_cast<double>(p.latenciesMs.size()) / p.seconds : 0;
    std::printf("%-9s %7zu requests %6ld failed %8.2f s %9.0f /s  p50 %6.2f ms  p99 %6.2f ms", p.name, p.latenciesMs.size(),
                failures(p), p.seconds, rate, percentile(p.latenciesMs, 0.50), percentile(p.latenciesMs, 0.99));
    for (const auto& [status, n] : p.failures) std::printf("  [status %d: %ld]", status, n);
    std::printf("\n");
}

// A plain text search, not a JSON parse: it needs the key and colon without spaces, and takes the
// 64 characters that bearerToken expects.
std::string tokenOf(const std::string& body) {
    const std::string key = "\"token\":\"";
    size_t at = body.find(key);
    return at == std::string::npos ? "" : body.substr(at + key.size(), 64);
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: pelto-server-load [--port N] [--ranking ID] [--players N] [--writes N] [--reads N]\n"
                             "                         [--connections N] [--max-score N] [--max-seconds S]\n");
        return 2;
    }
    // One deadline covers all three phases, so a slow registration leaves less time for writes and
    // reads.
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.maxSeconds));
    // Sized in advance, so threads can fill different elements without a lock. A player whose
    // registration fails keeps an empty token.
    std::vector<std::string> tokens(static_cast<size_t>(o.players));
    const std::string scorePath = "/v1/rankings/" + o.ranking + "/score";
    Phase registering{"register", 201, {}, {}, 0}, writing{"write", 200, {}, {}, 0}, reading{"read", 200, {}, {}, 0};
    runPhase(o, registering, o.players, deadline, [&](httplib::Client& c, int i, std::mt19937&) {
        auto r = c.Post("/v1/players", "{\"name\":\"load" + std::to_string(i) + "\"}", "application/json");
        if (r && r->status == 201) tokens[static_cast<size_t>(i)] = tokenOf(r->body);
        return r ? r->status : 0;
    });
    runPhase(o, writing, o.writes, deadline, [&](httplib::Client& c, int i, std::mt19937& random) {
        const std::string& token = tokens[random() % tokens.size()];
        // The score rises by one every o.players writes: with 10000 players, writes 0 to 9999 send
        // 1 and the next 10000 send 2. Later writes thus tend to beat a player's best, until the
        // score wraps at maxScore.
        int score = 1 + (i / o.players) % o.maxScore;
        auto r = c.Put(scorePath, {{"Authorization", "Bearer " + token}}, "{\"score\":" + std::to_string(score) + "}", "application/json");
        return r ? r->status : 0;
    });
    runPhase(o, reading, o.reads, deadline, [&](httplib::Client& c, int i, std::mt19937& random) {
        // Odd requests read the top and even ones the player's surroundings, so the reported
        // latencies mix both.
        const std::string path = "/v1/rankings/" + o.ranking + (i % 2 ? "/top?limit=10" : "/around?limit=10");
        auto r = c.Get(path, {{"Authorization", "Bearer " + tokens[random() % tokens.size()]}});
        return r ? r->status : 0;
    });
    for (const Phase* p : {&registering, &writing, &reading}) report(*p);
    bool complete = Clock::now() < deadline;
    if (!complete) std::printf("stopped at the time limit of %.0f s\n", o.maxSeconds);
    // The exit code is 0 only when the run ended in time and no write failed; failed registrations
    // and reads show in the report alone.
    return complete && failures(writing) == 0 ? 0 : 1;
}
