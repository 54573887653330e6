// Runs PlaySteps one after the other from the Director's scheduler: each frame it asks the step
// in hand whether it is done, and starts the next one in the frame after. A step may decide what
// follows it (insertNext), so a play can branch on what the game shows.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "designer/PlayStep.h"

class StepRunner {
public:
    /// `finished` runs once, in the frame after the last step ended (not after stop()).
    explicit StepRunner(std::function<void()> finished);
    ~StepRunner();
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    void append(PlayStep step);
    void append(std::vector<PlayStep> steps);
    /// Steps to run right after the one in hand, before those queued already.
    void insertNext(std::vector<PlayStep> steps);
    /// A step that decides, when it runs, which steps come right after it.
    PlayStep decide(std::function<std::vector<PlayStep>()> next);

    /// Starts ticking on the Director's scheduler.
    void start();
    /// Stops ticking and drops every step left; safe from inside a step, whose end is not run.
    void stop();
    bool isRunning() const { return m_running; }

    /// One frame (called by the scheduler).
    void tick();

private:
    void finish();

    std::function<void()> m_finished;
    std::deque<PlayStep> m_steps;
    // Held apart from the queue: a step may add steps while it runs.
    std::optional<PlayStep> m_current;
    int m_frames = 0;
    bool m_running = false;
    bool m_stopped = false;
};
