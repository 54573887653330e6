// The whole program as a user starts it: process start (dynamic loading, settings, the
// encrypted database opened with its key derivation, audio, pictures, drawing) to the title's
// "title shown" line, on a fresh data folder (the bundled master data imported) and on a warm
// one; a headless stage 19 run with its solution and --profile; under a display (e.g.
// xvfb-run), a window showing the title for 600 frames and for ten minutes; and a whole
// --session, headless and in a window. Counters: peak resident memory of the process (MB) and
// the figures of its profile line.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string program() { return (fs::read_symlink("/proc/self/exe").parent_path() / "pelto").string(); }

std::string freshFolder() {
    char pattern[] = "/tmp/pelto-bench-process-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

struct Run {
    double seconds = 0;   // start to the awaited line (or to the exit without one)
    double peakMB = 0;
    bool sawLine = false;
    std::string stdoutText;
};

// Starts pelto with `args`; stops the clock at the first output line containing `until` (then
// asks the program to quit, as a user closing it) or at its exit when `until` is empty.
Run runProgram(const std::vector<std::string>& args, const std::string& until) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string exe = program();
    std::vector<char*> argv{exe.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::string pending;
    char buffer[65536];
    ssize_t n;
    // Read everything to the end, so the program never blocks on a full pipe.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        if (run.sawLine) continue;
        pending.append(buffer, static_cast<size_t>(n));
        if (!until.empty() && pending.find(until) != std::string::npos) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.sawLine = true;
            kill(pid, SIGTERM);
        }
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (until.empty()) run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.stdoutText = pending;
    return run;
}

// Reads "profile: frames N, skipped S, update median X µs p99 Y µs, draw median Z µs p99 W µs" into counters.
void profileCounters(benchmark::State& state, const std::string& text) {
    size_t at = text.rfind("profile: frames ");
    if (at == std::string::npos) return state.SkipWithError("no profile line");
    unsigned long long frames = 0, skipped = 0;
    double um = 0, up = 0, dm = 0, dp = 0;
    if (std::sscanf(text.c_str() + at,
                    "profile: frames %llu, skipped %llu, update median %lf µs p99 %lf µs, draw median %lf µs p99 %lf µs",
                    &frames, &skipped, &um, &up, &dm, &dp) != 6)
        return state.SkipWithError("unreadable profile line");
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["skipped"] = static_cast<double>(skipped);
    state.counters["update_median_us"] = um;
    state.counters["update_p99_us"] = up;
    state.counters["draw_median_us"] = dm;
    state.counters["draw_p99_us"] = dp;
}

void BM_LaunchToTitleFresh(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        std::string dir = freshFolder();
        Run run = runProgram({"--headless", "--data-dir", dir}, "title shown");
        fs::remove_all(dir);
        if (!run.sawLine) return state.SkipWithError("the title never showed");
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LaunchToTitleFresh)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaunchToTitleWarm(benchmark::State& state) {
    static const std::string dir = [] {
        std::string d = freshFolder();
        runProgram({"--headless", "--data-dir", d}, "title shown");  // imports once
        return d;
    }();
    double peak = 0;
    for (auto _ : state) {
        Run run = runProgram({"--headless", "--data-dir", dir}, "title shown");
        if (!run.sawLine) return state.SkipWithError("the title never showed");
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LaunchToTitleWarm)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);

// The check run: pelto --headless --stage 19 --autoplay --profile, to its end.
void BM_HeadlessStage19Autoplay(benchmark::State& state) {
    static const std::string dir = freshFolder();
    Run last;
    for (auto _ : state) {
        last = runProgram({"--headless", "--data-dir", dir, "--stage", "19", "--autoplay", "--profile"}, "");
        state.SetIterationTime(last.seconds);
    }
    profileCounters(state, last.stdoutText);
    state.counters["peak_MB"] = last.peakMB;
}
BENCHMARK(BM_HeadlessStage19Autoplay)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A window (needs a display: run under xvfb-run): the title for `frames` frames in real time,
// 600 (10 s) or 36,000 (a 10-minute session, the memory goal).
void BM_WindowTitle(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return state.SkipWithError("no display (run under xvfb-run)");
    static const std::string dir = freshFolder();
    std::string frames = std::to_string(state.range(0));
    Run last;
    for (auto _ : state) {
        last = runProgram({"--data-dir", dir, "--frames", frames, "--profile"}, "");
        state.SetIterationTime(last.seconds);
    }
    profileCounters(state, last.stdoutText);
    state.counters["peak_MB"] = last.peakMB;
}
BENCHMARK(BM_WindowTitle)->ArgName("frames")->Arg(600)->Arg(36000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole session as a returning player plays it from a fresh folder (pelto --session: the
// import, the tutorial and its gacha, stages 3–10, three event stages, the quit). Headless it
// runs as fast as it simulates; in a window (under a display) in real time, about a minute and a half.
void BM_Session(benchmark::State& state) {
    bool window = state.range(0) != 0;
    const char* display = std::getenv("DISPLAY");
    if (window && (!display || !*display)) return state.SkipWithError("no display (run under xvfb-run)");
    double peak = 0;
    for (auto _ : state) {
        std::string dir = freshFolder();
        std::vector<std::string> args{"--session", "--data-dir", dir};
        if (!window) args.insert(args.begin(), "--headless");
        Run run = runProgram(args, "");
        fs::remove_all(dir);
        if (run.stdoutText.find("session: done") == std::string::npos)
            return state.SkipWithError("the session did not play through");
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_Session)->ArgName("window")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
