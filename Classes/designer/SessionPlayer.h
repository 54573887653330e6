// The returning player (pelto --session): plays on from wherever the data folder was left, with
// taps and drags only. The title; the tutorial's stages 1 and 2 and its gacha, pulled by the
// lever; the normal stages up to 10 not cleared yet, each by its stored solution, answering what
// its clear asks; the event stages up to 3; then it quits as a player closes the game. Each
// "stored: …" line it prints was read back from the file first, so a script that kills the run
// can tell that nothing committed was lost. A step that does not come in time (or a clear that
// is not in the file) ends the run with one "session: stopped: …" line.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/PlayStep.h"

namespace engine {
class Node;
}
class StepRunner;
class StoredValues;

class SessionPlayer {
public:
    static constexpr int kLastNormalStage = 10;
    static constexpr int kEventClears = 3;
    /// Exit code of a session that did not play through.
    static constexpr int kExitUnfinished = 4;

    static SessionPlayer& getInstance();
    ~SessionPlayer();

    /// Schedules the session on the Director; it waits for the title itself.
    void start();
    /// Once the main loop has ended (after the quit's save): "session: done" when everything
    /// was played, else one line saying where it stopped, unless a failed step said it already.
    /// Returns the exit code: 0 when done, else `runCode` if the run failed on its own, else
    /// kExitUnfinished.
    int finish(int runCode);
    bool isDone() const { return m_done; }

private:
    SessionPlayer();

    /// Waits for `ready`; after `seconds` of game time and of real time (the loading waits on
    /// threads) the session stops, naming `what` did not happen.
    PlayStep expect(const std::string& what, std::function<bool()> ready, double seconds);
    /// Taps `target` (again each second, as a player taps a button still coming in) until `ready`;
    /// a panel the desktop shows over the game (an advert, a message) is closed first.
    PlayStep tapUntil(const std::string& what, std::function<engine::Node*()> target, std::function<bool()> ready,
                      double seconds);
    /// The same with the first visible node at a ScreenQuery path.
    PlayStep tapUntil(const std::string& what, const std::string& path, std::function<bool()> ready, double seconds);

    std::vector<PlayStep> fromTitle();
    std::vector<PlayStep> tutorial();
    std::vector<PlayStep> tutorialDraw();
    std::vector<PlayStep> playCell(int stageNumber);
    /// The stored solution played into the stage in progress; a miss is tried again (attempt
    /// counts from 1) a few times before the session stops.
    std::vector<PlayStep> clearStage(int stageNumber, bool event, int attempt);
    std::vector<PlayStep> clearedStage(int stageNumber, bool event);
    std::vector<PlayStep> retry(int stageNumber, bool event, int attempt);
    std::vector<PlayStep> answerClear(bool event);
    std::vector<PlayStep> nextNormalStage();
    std::vector<PlayStep> nextEventStage();
    PlayStep backToSelect();

    void shootSolution(int stageNumber, bool event);
    void checkCleared(int stageNumber, bool event);
    /// Before the quit: the normal stages from 3 to the last and the event stages are in the file.
    void checkPlayedThrough();
    /// A number read back from the file; the session stops when the file cannot be read.
    bool stored(const std::string& query, long long& value);
    void say(const std::string& line);
    void stop(const std::string& why);

    std::unique_ptr<StepRunner> m_runner;
    std::unique_ptr<StoredValues> m_stored;
    /// What the step in hand waits for, for the line of a run that ends before the session.
    std::string m_doing;
    long long m_ownedBeforeDraw = 0;
    bool m_done = false;
    bool m_stopped = false;
};
