// posix_spawnp with an argument vector; a small waiter thread per child keeps zombies away.
#include "ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace host {

namespace {
// Guards s_running, the number of children not yet reaped.
std::mutex s_mutex;
std::condition_variable s_ended;
int s_running = 0;

void waitInBackground(pid_t pid) {
    {
        // The child is counted before its thread starts, so a waitForAll right after spawn cannot
        // miss it.
        std::lock_guard<std::mutex> lock(s_mutex);
        ++s_running;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
        std::lock_guard<std::mutex> lock(s_mutex);
        --s_running;
        s_ended.notify_all();
    }).detach();
}
}  // namespace

bool ProcessLauncher::spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the call; the list must end with a
    // null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value itself, not errno.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        engine::log("ProcessLauncher: cannot start %s (error %d)", argv[0].c_str(), rc);
        return false;
    }
    waitInBackground(pid);
    return true;
}

void ProcessLauncher::waitForAll() {
    std::unique_lock<std::mutex> lock(s_mutex);
    // The predicate is checked before sleeping and after each wake-up, so with no children this
    // returns at once.
    s_ended.wait(lock, [] { return s_running == 0; });
}

}  // namespace host
