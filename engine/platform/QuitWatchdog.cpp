#include "platform/QuitWatchdog.h"

#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/QuitGuard.h"

namespace engine {
namespace {
// The handler may only touch what is safe in a signal: an atomic and a semaphore.
sem_t g_wake;
std::atomic<int> g_signal{0};

void onQuitSignal(int signo) {
    g_signal = signo;
    sem_post(&g_wake);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on as they did under the default handler.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Waits for the next post, until `deadline` when one is given; false when it passed first.
bool waitForWake(const timespec* deadline) {
    for (;;) {
        int rc = deadline ? sem_clockwait(&g_wake, CLOCK_MONOTONIC, deadline) : sem_wait(&g_wake);
        if (rc == 0) return true;
        if (errno != EINTR) return false;
    }
}

timespec graceDeadline() {
    timespec at {};
    clock_gettime(CLOCK_MONOTONIC, &at);
    auto ms = QuitWatchdog::kGrace.count();
    at.tv_sec += ms / 1000;
    at.tv_nsec += (ms % 1000) * 1000000L;
    if (at.tv_nsec >= 1000000000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000L;
    }
    return at;
}
}  // namespace

QuitWatchdog::QuitWatchdog() {
    sem_init(&g_wake, 0, 0);
    g_signal = 0;
    setHandler(&onQuitSignal);
    m_thread = std::thread([this] { watch(); });
}

QuitWatchdog::~QuitWatchdog() {
    setHandler(SIG_DFL);
    m_finished = true;
    sem_post(&g_wake);
    m_thread.join();
    sem_destroy(&g_wake);
}

bool QuitWatchdog::quitRequested() { return g_signal != 0; }

void QuitWatchdog::watch() {
    waitForWake(nullptr);
    if (m_finished) return;
    // The quit has begun; a second signal, or the grace period passing, ends the wait for it.
    timespec deadline = graceDeadline();
    waitForWake(&deadline);
    if (m_finished) return;
    endNow();
}

void QuitWatchdog::endNow() {
    // A save's commit finishes first; a save cut elsewhere is rolled back at the next open.
    QuitGuard::waitUntilNoneHeld(kGuardLimit);
    if (m_finished) return;
    // Plain write(): the stuck main thread may hold stdio's or the log's lock.
    const char line[] = "pelto: the quit did not finish in time; the program ends now\n";
    ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    _exit(128 + g_signal.load());
}

}  // namespace engine
