/*
 * Counts the live guards of the whole process under one mutex and wakes waiters when the last is
 * gone.
 */
#include "platform/QuitGuard.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::condition_variable g_released;
int g_held = 0;
}  // namespace

QuitGuard::QuitGuard() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_held;
}

QuitGuard::~QuitGuard() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_held == 0) g_released.notify_all();
}

bool QuitGuard::waitUntilNoneHeld(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(g_mutex);
    // The count is tested before sleeping, so with no guard held this returns at once.
    return g_released.wait_for(lock, limit, [] { return g_held == 0; });
}

}  // namespace engine
