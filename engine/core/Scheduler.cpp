/*
 * Keeps per-target updates sorted by priority and timers keyed by target and name, and runs both
 * lists once per update() call. Removal only flags an entry while a frame is running; purge()
 * erases flagged entries after both loops, so erasing never shifts what they index. A pause
 * belongs to the target and holds back its update and its timers alike. Only the main-thread queue
 * is guarded by a mutex, so the other methods must stay on one thread.
 */
#include "core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are sums of 1/60 s steps: compare with a little slack so that "0.5 s" is exactly 30 frames.
constexpr double kEpsilon = 1e-6;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc fn) {
    for (auto& e : m_updates) {
        if (e.target == target && !e.removed) {
            e.priority = priority;
            // A new shared function replaces the old one instead of overwriting it, so a callback
            // that reschedules itself keeps running on the copy held by update().
            e.fn = std::make_shared<SchedulerFunc>(std::move(fn));
            std::stable_sort(m_updates.begin(), m_updates.end(),
                             [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
            return;
        }
    }
    if (paused) m_paused[target] = true;
    UpdateEntry entry{target, priority, m_nextOrder++, std::make_shared<SchedulerFunc>(std::move(fn))};
    // upper_bound lands after entries of equal priority: with priorities 0, 0, 5, a new 0 goes in
    // at index 2.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    m_updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& e : m_updates) {
        if (e.target == target) {
            e.removed = true;
            m_dirty = true;
        }
    }
    if (!m_inUpdate) purge();
}

void Scheduler::schedule(SchedulerFunc cb, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    for (auto& t : m_timers) {
        if (t.target == target && t.key == key && !t.removed) {
            t.fn = std::make_shared<SchedulerFunc>(std::move(cb));
            t.interval = interval;
            t.repeat = repeat;
            t.delay = delay;
            t.elapsed = 0;
            t.timesExecuted = 0;
            t.delayDone = delay <= 0;
            return;
        }
    }
    if (paused) m_paused[target] = true;
    Timer t{target, key, std::make_shared<SchedulerFunc>(std::move(cb)), interval, delay, 0, repeat};
    t.repeat = repeat;
    // Without a delay the first call comes after one full interval; with one, it comes as soon as
    // the delay ends.
    t.delayDone = delay <= 0;
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : m_timers) {
        if (t.target == target && t.key == key && !t.removed) {
            t.removed = true;
            m_dirty = true;
        }
    }
    if (!m_inUpdate) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    // Flagged timers count as gone even before the purge. A one-shot timer still reports true
    // inside its own callback, because it is flagged only after the call returns.
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key && !t.removed; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : m_timers)
        if (t.target == target) t.removed = true;
    for (auto& e : m_updates)
        if (e.target == target) e.removed = true;
    // The map is keyed by address, so a flag left behind would also pause a new object placed at
    // the same address.
    m_paused.erase(target);
    m_dirty = true;
    if (!m_inUpdate) purge();
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) t.removed = true;
    for (auto& e : m_updates) e.removed = true;
    m_paused.clear();
    m_dirty = true;
    if (!m_inUpdate) purge();
}

void Scheduler::pauseTarget(void* target) { m_paused[target] = true; }

void Scheduler::resumeTarget(void* target) { m_paused.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_paused.find(target);
    return it != m_paused.end() && it->second;
}

void Scheduler::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_mainQueue.push_back(std::move(fn));
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // The functions run outside the lock, so one of them may post another without deadlocking;
        // that one waits for the next drain.
        queue.swap(m_mainQueue);
    }
    for (auto& fn : queue) fn();
}

void Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += dt;
    // The delay comes first; the elapsed time beyond it counts towards the next interval.
    if (!t.delayDone) {
        if (t.elapsed + kEpsilon < t.delay) return;
        float since = static_cast<float>(t.elapsed);
        // With a delay of 1 s and 1.2 s elapsed, the callback receives 1.2 and 0.2 s carries over
        // into the first interval.
        t.elapsed -= t.delay;
        t.delayDone = true;
        t.timesExecuted++;
        if (*t.fn) (*t.fn)(since);
        if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat) t.removed = true;
        return;
    }
    if (t.elapsed + kEpsilon < t.interval) return;
    float since = static_cast<float>(t.elapsed);
    // The slack can fire a timer slightly early, which would leave a negative remainder, hence the
    // clamp. Interval 0 starts again from zero, so each call gets just that frame's dt. A long
    // frame still fires once: interval 0.1 with 0.35 elapsed leaves 0.25 for later frames.
    t.elapsed = t.interval > 0 ? std::max(0.0, t.elapsed - t.interval) : 0.0;
    t.timesExecuted++;
    if (*t.fn) (*t.fn)(since);
    // repeat counts the calls after the first: 0 ends after one call, 2 after three.
    if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat) t.removed = true;
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    m_inUpdate = true;
    // Entries added during this frame wait for the next one; removed ones are skipped.
    size_t updateCount = m_updates.size();
    for (size_t i = 0; i < updateCount && i < m_updates.size(); ++i) {
        if (m_updates[i].removed || isTargetPaused(m_updates[i].target)) continue;
        std::shared_ptr<SchedulerFunc> fn = m_updates[i].fn;
        if (*fn) (*fn)(dt);
    }
    size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount && i < m_timers.size(); ++i) {
        if (m_timers[i].removed || isTargetPaused(m_timers[i].target)) continue;
        // Copy out: the callback may schedule new timers and reallocate the list.
        Timer t = m_timers[i];
        runTimer(t, dt);
        // Looked up again because the callback may have reallocated the list. The index still
        // fits, since new timers are appended and nothing is erased during the frame.
        Timer& stored = m_timers[i];
        if (!stored.removed) {
            stored.elapsed = t.elapsed;
            stored.delayDone = t.delayDone;
            stored.timesExecuted = t.timesExecuted;
            if (t.removed) stored.removed = true;
        }
        if (stored.removed) m_dirty = true;
    }
    m_inUpdate = false;
    // Purging comes before the posted functions run, so they see clean lists, and what they
    // unschedule is erased at once.
    purge();
    drainMainThreadQueue();
}

void Scheduler::purge() {
    if (!m_dirty) return;
    std::erase_if(m_updates, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(m_timers, [](const Timer& t) { return t.removed; });
    m_dirty = false;
}

}  // namespace engine
