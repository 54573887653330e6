/*
 * Plays a queue of steps from the scheduler, ending at most one per frame. start() registers
 * tick(), which takes the front step out of the queue, runs its begin, polls its done and runs its
 * end; the tick that finds the queue empty unregisters and calls the finished callback. Steps may
 * add to the queue or stop the play from inside their own callbacks.
 */
#include "designer/StepRunner.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

StepRunner::StepRunner(std::function<void()> finished) : m_finished(std::move(finished)) {}

StepRunner::~StepRunner() {
    if (m_running) engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void StepRunner::append(PlayStep step) { m_steps.push_back(std::move(step)); }

void StepRunner::append(std::vector<PlayStep> steps) {
    for (PlayStep& step : steps) m_steps.push_back(std::move(step));
}

void StepRunner::insertNext(std::vector<PlayStep> steps) {
    // Pushed to the front in reverse to keep their order: A, B inserted before C gives A, B, C.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) m_steps.push_front(std::move(*it));
}

PlayStep StepRunner::decide(std::function<std::vector<PlayStep>()> next) {
    // The step keeps a pointer to this runner and must not be run after it is gone.
    return PlayStep::run([this, next = std::move(next)] { insertNext(next()); });
}

void StepRunner::start() {
    if (m_running) return;
    m_running = true;
    m_stopped = false;
    // stop() leaves the step in hand alone, as one of its callbacks may still be running, so it is
    // dropped here.
    m_current.reset();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { tick(); });
}

void StepRunner::stop() {
    m_stopped = true;
    m_steps.clear();
    if (m_running) engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    m_running = false;
}

void StepRunner::tick() {
    if (m_stopped) return;
    if (!m_current) {
        if (m_steps.empty()) return finish();
        m_current = std::move(m_steps.front());
        m_steps.pop_front();
        m_frames = 0;
    }
    PlayStep& step = *m_current;
    if (m_frames == 0 && step.begin) step.begin();
    // A step that stopped the play is left as it is, its end not run.
    if (m_stopped) return;
    // done gets 0, then 1, 2 and so on; the count also keeps begin from running again. Without
    // done a step ends in the frame it began.
    if (step.done && !step.done(m_frames++)) return;
    if (m_stopped) return;
    if (step.end) step.end();
    m_current.reset();
}

void StepRunner::finish() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    // Cleared before the callback, so that the callback can call start() again.
    m_running = false;
    if (m_finished) m_finished();
}
