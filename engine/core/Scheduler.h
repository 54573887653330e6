// Per-frame updates with priority, keyed timers (repeating, delayed, one-shot) and the main-thread queue.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;

constexpr unsigned int kRepeatForever = UINT_MAX - 1;

class Scheduler {
public:
    /// Priority of the engine's own updates (actions): before every game update.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs one frame: updates by ascending priority (insertion order within one priority), then
    /// timers in the order they were scheduled, then the functions posted to the main thread.
    void update(float dt);

    /// Calls fn(dt) every frame for target. A second call for the same target changes its priority.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc fn);
    void unscheduleUpdate(void* target);

    /// Calls cb after `delay`, then every `interval` seconds, 1 + repeat times in all
    /// (kRepeatForever: until unscheduled). Interval 0 means every frame. Re-scheduling an existing
    /// key replaces its timing.
    void schedule(SchedulerFunc cb, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(SchedulerFunc cb, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(cb), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void scheduleOnce(SchedulerFunc cb, void* target, float delay, const std::string& key) {
        schedule(std::move(cb), target, 0.0f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    /// Thread-safe: runs fn on the main thread during the next frame.
    void runOnMainThread(std::function<void()> fn);
    /// Runs what other threads posted so far (update() calls this too).
    void drainMainThreadQueue();

    /// Multiplies every dt the scheduler hands out (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

private:
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t order;
        // Shared, so the frame's copy calls the one callback (a mutable lambda keeps its state)
        // and keeps it alive when the call unschedules it.
        std::shared_ptr<SchedulerFunc> fn;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        std::shared_ptr<SchedulerFunc> fn;
        double interval, delay, elapsed = 0;
        unsigned int repeat, timesExecuted = 0;
        bool delayDone = false;
        bool removed = false;
    };
    void runTimer(Timer& timer, float dt);
    void purge();

    std::vector<UpdateEntry> m_updates;
    std::vector<Timer> m_timers;
    std::unordered_map<const void*, bool> m_paused;
    uint64_t m_nextOrder = 0;
    bool m_inUpdate = false;
    bool m_dirty = false;
    float m_timeScale = 1.0f;
    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_mainQueue;
};

}  // namespace engine
