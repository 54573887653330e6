// A quit signal whose quit does not finish ends the process after the grace period, at once on a
// second signal, and never in the middle of a QuitGuard. Each case runs in a child process, since
// the watchdog ends the process it lives in.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/QuitGuard.h"
#include "engine/platform/QuitWatchdog.h"
#include "support/Harness.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {
using Clock = std::chrono::steady_clock;

struct Ending {
    int code = -1;  // exit code, or -1 when killed by a signal
    double seconds = 0;
};

// Runs `body` in a child process and waits for it (at most 20 s).
Ending inChild(const std::function<void()>& body) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    Ending ending;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - start > 20s) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    ending.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (WIFEXITED(status)) ending.code = WEXITSTATUS(status);
    return ending;
}

// The main thread stuck in a frame that never ends.
[[noreturn]] void stuck() {
    for (;;) std::this_thread::sleep_for(1s);
}
}  // namespace

TEST(QuitWatchdog, EndsAQuitThatDoesNotFinish) {
    struct Case {
        const char* what;
        void (*body)();
        int code;
        double atLeast, atMost;
    } cases[] = {
        {"a frame that never ends", [] {
             QuitWatchdog watchdog;
             raise(SIGTERM);
             stuck();
         }, 128 + SIGTERM, 1.4, 2.5},
        {"a second signal", [] {
             QuitWatchdog watchdog;
             raise(SIGTERM);
             std::this_thread::sleep_for(200ms);
             raise(SIGINT);
             stuck();
         }, 128 + SIGINT, 0.15, 1.0},
        {"a quit that finishes in time", [] {
             {
                 QuitWatchdog watchdog;
                 raise(SIGINT);
                 if (!QuitWatchdog::quitRequested()) _exit(9);
             }
             // Done with the run: nothing ends the process from here on.
             std::this_thread::sleep_for(2s);
             _exit(0);
         }, 0, 1.9, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ending ending = inChild(c.body);
        EXPECT_EQ(ending.code, c.code);
        EXPECT_GE(ending.seconds, c.atLeast);
        EXPECT_LE(ending.seconds, c.atMost);
    }
}

TEST(QuitWatchdog, WaitsForASaveInProgressToFinish) {
    testsupport::TempDir dir;
    std::string done = dir.path() + "saved";
    Ending ending = inChild([&done] {
        QuitWatchdog watchdog;
        std::thread save([&done] {
            QuitGuard commit;
            std::this_thread::sleep_for(2500ms);
            std::ofstream(done) << "whole";
        });
        std::this_thread::sleep_for(100ms);
        raise(SIGTERM);
        stuck();
    });
    EXPECT_EQ(ending.code, 128 + SIGTERM);
    EXPECT_GE(ending.seconds, 2.5);
    EXPECT_LE(ending.seconds, 4.0);
    EXPECT_TRUE(std::filesystem::exists(done)) << "the save was cut";
}
