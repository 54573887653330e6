/*
 * Plays a whole session as a list of steps that grows while it runs: start() queues the title
 * steps, and decision steps look at the game when they are reached and supply what follows, until
 * no stage is left. Waits that can fail go through expect() and tapUntil(), which note their goal
 * in m_doing and call stop() when it does not come. stored() reads results back from the database
 * for the checks. Playing through sets m_done and a failure sets m_stopped; finish() turns these
 * and the run's own code into the exit code.
 */
#include "designer/SessionPlayer.h"

#include <cstdio>
#include <memory>

#include "data/DatabaseStatus.h"
#include "data/StringUtil.h"
#include "data/sqliteDAO.h"
#include "designer/Finger.h"
#include "designer/ScreenQuery.h"
#include "designer/ShotPlan.h"
#include "designer/StageDriver.h"
#include "designer/StageRunner.h"
#include "designer/StepRunner.h"
#include "designer/StoredValues.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "gameplay/GameScene.h"
#include "screens/StageSelectScene.h"
#include "state/GameManager.h"

using namespace ScreenQuery;

namespace {

using Clock = std::chrono::steady_clock;
// The loading imports the master data on a fresh folder: as long as the tour allows it.
constexpr double kTitleSeconds = 60;
// Each shot waits for the bow to be ready again; then the last arrow flies and the girls fall.
constexpr double kSecondsPerShot = 15;
constexpr double kSecondsToEnd = 40;
// Apart from PlayStep's ids 900 and 901.
constexpr int kTouchId = 910;
constexpr int kAttempts = 3;
// The lever of the gacha, pulled down as the tutorial's hand shows.
const engine::Vec2 kLeverFrom{480, 800};
const engine::Vec2 kLeverTo{480, 300};
// The drop of 500 over 20 frames moves the finger 25 units a frame.
constexpr int kLeverFrames = 20;

GameManager* game() { return GameManager::sharedGameManager(); }

// In a window game time and real time run together; headless the frames run ahead of the
// threads that the loading and the host answer on, so a wait is over only when both are.
bool pastDue(int frames, Clock::time_point since, double seconds) {
    // A 10 s wait needs both 600 frames and 10 s on the steady clock, which changes of the system
    // time do not affect.
    return frames >= seconds * 60 && Clock::now() - since >= std::chrono::duration<double>(seconds);
}

std::string waitedInVain(double seconds, const std::string& what) {
    return MLUtil::StringUtil::formatText("waited %g s in vain for %s", seconds, what.c_str());
}

// Keeps the order of the parts. They are taken by value, so the steps can be moved out of them.
std::vector<PlayStep> joined(std::vector<std::vector<PlayStep>> parts) {
    std::vector<PlayStep> all;
    for (auto& part : parts)
        for (PlayStep& step : part) all.push_back(std::move(step));
    return all;
}

// Starts at 3 because stages 1 and 2 belong to the tutorial. A stage without a positive id counts
// as not cleared; 0 means that none is left.
int firstUnclearedStage() {
    for (int s = 3; s <= SessionPlayer::kLastNormalStage; ++s)
        if (game()->getUserStage(s).id <= 0) return s;
    return 0;
}

// The driver playing shots into the running scene's stage, or null.
StageDriver* runningDriver() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // Only direct children are looked at, which is where clearStage() adds the driver.
    for (engine::Node* child : running->getChildren())
        if (auto* driver = dynamic_cast<StageDriver*>(child)) return driver;
    return nullptr;
}

// The stage has ended, or its shots are all fired and nothing has moved for two seconds (arrows
// left over: a stage waits for the player for ever).
std::function<bool()> endedOrAtRest() {
    // On the heap because std::function copies its closure: all copies must go on counting in the
    // same place.
    auto stillFrames = std::make_shared<int>(0);
    return [stillFrames] {
        GameScene* scene = stage();
        if (scene && scene->isEnded()) return true;
        StageDriver* driver = runningDriver();
        *stillFrames = driver && driver->isSettled() ? *stillFrames + 1 : 0;
        // A single frame in which the driver is missing or not settled sets the count back to 0,
        // so the idle frames must follow one another without a gap.
        return *stillFrames >= StageRunner::kIdleFrames;
    };
}

std::string stageName(int stageNumber, bool event) {
    return (event ? "event stage " : "stage ") + std::to_string(stageNumber);
}

}  // namespace

SessionPlayer& SessionPlayer::getInstance() {
    static SessionPlayer player;
    return player;
}

// Defined here, where StepRunner and StoredValues are complete types; the header only declares
// them, and the unique_ptr members need the full types to delete them.
SessionPlayer::SessionPlayer() = default;
SessionPlayer::~SessionPlayer() = default;

void SessionPlayer::start() {
    m_done = m_stopped = false;
    m_doing.clear();
    // The runner must exist before fromTitle() is called, since that function already uses
    // m_runner to make its decision steps.
    m_runner = std::make_unique<StepRunner>([this] {
        // Every step played: the player closes the game, which saves on its way out.
        m_done = true;
        engine::log("session: played through; quitting");
        engine::Director::getInstance()->end();
    });
    m_runner->append(fromTitle());
    m_runner->start();
}

int SessionPlayer::finish(int runCode) {
    // Having played every step is not enough: the quit's save runs after m_done is set, so a
    // failed run or an unusable database still spoils the session.
    if (m_done && runCode == 0 && DatabaseStatus::isUsable()) {
        say("session: done");
        return 0;
    }
    if (!m_stopped) {
        // The database is named first, whatever step was in hand. An empty m_doing means that no
        // waiting step has begun yet.
        std::string why = !DatabaseStatus::isUsable() ? "the database cannot be used"
                          : m_doing.empty()           ? "the run ended before the session began"
                                                      : "the run ended while waiting for " + m_doing;
        say("session: stopped: " + why);
    }
    // The run's own failure code wins: a runCode of 1 is returned as 1, while 0 becomes
    // kExitUnfinished.
    return runCode != 0 ? runCode : kExitUnfinished;
}

PlayStep SessionPlayer::expect(const std::string& what, std::function<bool()> ready, double seconds) {
    // Filled in by begin, not here: steps are built well before their turn, and time spent on
    // earlier steps must not count against this one. It is shared so that begin and done see the
    // same value.
    auto since = std::make_shared<Clock::time_point>();
    auto begin = [this, what, since] {
        m_doing = what;
        *since = Clock::now();
    };
    auto done = [this, what, ready = std::move(ready), since, seconds](int frames) {
        // Asked before the deadline, so a late arrival still counts.
        if (ready()) return true;
        // Returns false even after stopping, so a failed wait never counts as done. Further calls
        // of stop() do nothing.
        if (pastDue(frames, *since, seconds)) stop(waitedInVain(seconds, what));
        return false;
    };
    return {begin, done, nullptr};
}

PlayStep SessionPlayer::tapUntil(const std::string& what, std::function<engine::Node*()> target,
                                 std::function<bool()> ready, double seconds) {
    // One finger serves all taps of this step, and isDown() tells the press frame from the lift
    // frame.
    auto finger = std::make_shared<Finger>(kTouchId);
    auto since = std::make_shared<Clock::time_point>();
    auto begin = [this, what, since] {
        m_doing = what;
        *since = Clock::now();
    };
    auto done = [this, what, target = std::move(target), ready = std::move(ready), finger, since, seconds](int frames) {
        // Frame 0 presses, frame 1 lifts and asks `ready`, frames 2 to 59 only ask, and frame 60
        // presses again. Press frames ask neither `ready` nor the deadline, so a 10 s limit, due
        // at frame 600, is noticed at frame 601 at the earliest.
        if (finger->isDown()) {
            finger->up();  // a tap is down for one frame
        } else if (frames % 60 == 0) {
            // A panel of the host takes this second's tap; the real target gets its turn at the
            // next one, once the panel is gone. With neither there, nothing is pressed and the
            // search is repeated a second later.
            engine::Node* node = hostPanelButton();
            if (!node) node = target();
            if (node) finger->down(middleOf(node));
            return false;
        }
        // The finger is up by now, so a change made by the release is seen in the same frame.
        if (ready()) return true;
        if (pastDue(frames, *since, seconds)) stop(waitedInVain(seconds, what));
        return false;
    };
    return {begin, done, [finger] { finger->up(); }};
}

PlayStep SessionPlayer::tapUntil(const std::string& what, const std::string& path, std::function<bool()> ready,
                                 double seconds) {
    // The path is looked up again for each tap, so the button may appear, or be replaced, while
    // the step waits.
    return tapUntil(
        what, [path] { return visible(path); }, std::move(ready), seconds);
}

std::vector<PlayStep> SessionPlayer::fromTitle() {
    // Asked twice: once to choose whether the tutorial is played, and once afterwards to make sure
    // the game has left it. The select is looked up at each call and may be null.
    auto inTutorial = [] { return stageSelect() && stageSelect()->isTutorialForm(); };
    return {expect("the title", [] { return visible("btn_start") != nullptr; }, kTitleSeconds),
            tapUntil("the stage select (tapping btn_start)", "btn_start", [] { return cellOf(1) != nullptr; }, 10),
            m_runner->decide([this, inTutorial] { return inTutorial() ? tutorial() : std::vector<PlayStep>{}; }),
            PlayStep::run([this, inTutorial] {
                if (inTutorial()) stop("the stage select is still in its tutorial form after the tutorial");
            }),
            m_runner->decide([this] { return nextNormalStage(); })};
}

std::vector<PlayStep> SessionPlayer::tutorial() {
    // Stage 2 is entered from the clear screen of stage 1 by btn_next, not through a cell, so
    // playCell() is used for stage 1 only.
    std::vector<PlayStep> toStage2;
    toStage2.push_back(tapUntil("stage 2 (tapping btn_next)", "btn_next", [] { return playing(2, false); }, 20));
    return joined({playCell(1), clearStage(1, false, 1), std::move(toStage2), clearStage(2, false, 1), tutorialDraw()});
}

std::vector<PlayStep> SessionPlayer::tutorialDraw() {
    // SUM over no rows is NULL; COALESCE makes an empty table read as 0.
    const std::string owned = "SELECT COALESCE(SUM(count), 0) FROM user_character";
    std::vector<PlayStep> steps;
    // Must run before the gacha opens: the check after the draw compares against this number. It
    // lives in a member because the two steps run at different times.
    steps.push_back(PlayStep::run([this, owned] { stored(owned, m_ownedBeforeDraw); }));
    steps.push_back(tapUntil("the gacha (tapping btn_gacha)", "btn_gacha", [] { return onScreen("Gacha"); }, 20));
    steps.push_back(PlayStep::wait(1.5));
    steps.push_back(PlayStep::drag(kLeverFrom, kLeverTo, kLeverFrames));
    steps.push_back(expect("the tutorial draw's result", [] { return onScreen("GachaResult"); }, 40));
    steps.push_back(PlayStep::run([this, owned] {
        long long now = 0;
        // A failed read has already stopped the session with its own reason.
        if (!stored(owned, now)) return;
        // Exactly one more character is expected: 4 before must read 5 now.
        if (now == m_ownedBeforeDraw + 1) say("stored: draw");
        else stop("the tutorial draw is not in the file (" + std::to_string(now) + " characters, " +
                  std::to_string(m_ownedBeforeDraw) + " before)");
    }));
    steps.push_back(tapUntil("the stage select (tapping btn_move_stage)", "btn_move_stage",
                             [] { return cellOf(3) != nullptr; }, 20));
    return steps;
}

std::vector<PlayStep> SessionPlayer::playCell(int stageNumber) {
    std::vector<PlayStep> steps;
    // Being on the select is assumed; the cell is looked up again at each tap, and the step ends
    // only when that very stage is running as a normal one.
    steps.push_back(tapUntil(
        stageName(stageNumber, false) + " (tapping its cell)", [stageNumber] { return cellOf(stageNumber); },
        [stageNumber] { return playing(stageNumber, false); }, 10));
    return steps;
}

std::vector<PlayStep> SessionPlayer::clearStage(int stageNumber, bool event, int attempt) {
    std::string name = stageName(stageNumber, event);
    std::vector<Shot> shots;
    std::string path = StageRunner::storedSolutionPath(stageNumber, event, ""), error;
    // Read while the list is being built, but a missing, unreadable or empty solution only stops
    // the session when its step is reached, so the steps before it are still played.
    if (!ShotPlan::parse(engine::FileUtils::getInstance().getStringFromFile(path), shots, error) || shots.empty())
        return {PlayStep::run([this, path, error] { stop("no stored solution to play at " + path + " " + error); })};
    std::vector<PlayStep> steps;
    // The shots are copied into the step, and the scene is fetched when the step runs, because the
    // stage does not exist yet when the list is built.
    steps.push_back(PlayStep::run([shots] {
        // The shots go in as drags, each once the bow is ready again.
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(StageDriver::create(shots));
    }));
    // Three shots allow 15 * 3 + 40 = 85 s.
    double seconds = kSecondsPerShot * static_cast<double>(shots.size()) + kSecondsToEnd;
    steps.push_back(expect(name + " to end", endedOrAtRest(), seconds));
    // Decided from the scene as it is now: a failed stage, one at rest with arrows left over and a
    // scene that is gone all lead to retry().
    steps.push_back(m_runner->decide([this, stageNumber, event, attempt] {
        GameScene* scene = stage();
        if (scene && scene->getResult() == GameScene::Result::kCleared) return clearedStage(stageNumber, event);
        return retry(stageNumber, event, attempt);
    }));
    return steps;
}

std::vector<PlayStep> SessionPlayer::clearedStage(int stageNumber, bool event) {
    std::vector<PlayStep> steps;
    // Checked before the clear screen is answered, so the row must be in the file without any
    // further tap.
    steps.push_back(PlayStep::run([this, stageNumber, event] { checkCleared(stageNumber, event); }));
    for (PlayStep& step : answerClear(event)) steps.push_back(std::move(step));
    return steps;
}

std::vector<PlayStep> SessionPlayer::retry(int stageNumber, bool event, int attempt) {
    std::string name = stageName(stageNumber, event);
    // Headless every run is the same, so a solution that misses misses every time; in a window
    // the frames are uneven and moving walls may be met at another moment: the player tries again.
    if (attempt >= kAttempts)
        return {PlayStep::run([this, name] {
            stop(name + " was not cleared by its stored solution (" + std::to_string(kAttempts) + " tries)");
        })};
    // Attempts count from 1, so with kAttempts at 3 the third miss ends the session and at most
    // two retries are played.
    engine::log("session: %s not cleared; trying again", name.c_str());
    GameScene* scene = stage();
    // An ended stage offers the button on its failed panel; one that is merely at rest is still
    // running and has only the stage's own button.
    std::string button = scene && scene->isEnded() ? "failed btn_retry" : "btn_retry";
    // A stage at rest already counts as playing before the tap. Only the absence of the old driver
    // shows that a new scene has replaced it, and the next shots must not be added beside that
    // driver.
    auto fresh = [stageNumber, event] { return playing(stageNumber, event) && !runningDriver(); };
    std::vector<PlayStep> again;
    again.push_back(tapUntil(name + " again (tapping " + button + ")", button, fresh, 20));
    return joined({std::move(again), clearStage(stageNumber, event, attempt + 1)});
}

void SessionPlayer::checkCleared(int stageNumber, bool event) {
    if (event) return;  // an event clear is a score, read once its count is in
    std::string name = stageName(stageNumber, event);
    long long rows = 0;
    // Asks for the row's presence only; a count of 0 means that the clear was not saved.
    if (!stored("SELECT COUNT(*) FROM user_stage WHERE id = " + std::to_string(stageNumber), rows)) return;
    if (rows == 1) say("stored: " + name);
    else stop(name + " was cleared but is not in the file");
}

std::vector<PlayStep> SessionPlayer::answerClear(bool event) {
    std::vector<PlayStep> steps;
    // Some clears first ask whether reminders may come; the count waits for the answer.
    steps.push_back(expect("the clear screen", [] { return onScreen("Clear") || visible("clear btn_ok"); }, 20));
    steps.push_back(m_runner->decide([this] {
        std::vector<PlayStep> yes;
        if (visible("clear btn_ok"))
            yes.push_back(tapUntil("the clear's count (tapping btn_ok)", "clear btn_ok",
                                   [] { return onScreen("Clear"); }, 10));
        // An empty list when no question is shown, so the session goes straight on.
        return yes;
    }));
    // Passes at once if the question was answered above or never came.
    steps.push_back(expect("the clear's count", [] { return onScreen("Clear"); }, 20));
    if (event) {
        steps.push_back(PlayStep::run([this] {
            long long score = 0;
            const int eventId = game()->getEventRankingId();
            if (!stored("SELECT score FROM user_ranking WHERE id = " + std::to_string(eventId), score)) return;
            // A higher stored score is accepted; only one below the game's own value means that
            // something was lost.
            if (score < game()->getRankingScore(eventId))
                return stop("the event score " + std::to_string(game()->getRankingScore(eventId)) + " is not in the file (" +
                            std::to_string(score) + " there)");
            say("stored: score " + std::to_string(score));
        }));
    }
    // A clear that opens an area (or completes the event's loop) ends with a popup showing what
    // the clear paid; the player closes it.
    steps.push_back(m_runner->decide([this] {
        std::vector<PlayStep> close;
        // Looked for once, when this decision is reached; without a popup there is nothing to
        // close.
        if (!visible("POP_stage_OP btn_close")) return close;
        close.push_back(tapUntil("the reward popup to close (tapping btn_close)", "POP_stage_OP btn_close",
                                 [] { return visible("POP_stage_OP btn_close") == nullptr; }, 10));
        return close;
    }));
    return steps;
}

PlayStep SessionPlayer::backToSelect() {
    // The cell of stage 1 serves as the sign that the select is up, as it does after the title.
    return tapUntil("the stage select (tapping btn_return)", "clear btn_return",
                    [] { return cellOf(1) != nullptr; }, 20);
}

std::vector<PlayStep> SessionPlayer::nextNormalStage() {
    // Asked anew on every round, so stages cleared in an earlier session are skipped: with 3 to 5
    // cleared, the next one is 6.
    int next = firstUnclearedStage();
    if (next == 0) return {m_runner->decide([this] { return nextEventStage(); })};
    std::vector<PlayStep> then;
    then.push_back(backToSelect());
    // Not a plain call, which would recurse without end while building the list. The decision
    // waits until this stage is cleared and the select is back, so only one stage's steps are laid
    // out at a time.
    then.push_back(m_runner->decide([this] { return nextNormalStage(); }));
    return joined({playCell(next), clearStage(next, false, 1), std::move(then)});
}

std::vector<PlayStep> SessionPlayer::nextEventStage() {
    // The running event's stages from its first: its progress counts the ones cleared.
    const int eventId = game()->getEventRankingId();
    // Read again each round: a progress of 2 picks stageTop + 2, the third event stage, and a
    // progress of 3 ends the session with the final check.
    int progress = game()->getUserRanking(eventId).progress;
    if (progress >= kEventClears) return {PlayStep::run([this] { checkPlayedThrough(); })};
    int next = game()->getRanking(eventId).stageTop + progress;
    std::vector<PlayStep> open;
    // The page must have switched before btn_play is tapped, as the flag tells whether an event
    // stage would be started.
    open.push_back(tapUntil("the event page (tapping btn_Change_event)", "stage_select btn_Change_event",
                            [] { return game()->getIsEventStage(); }, 10));
    open.push_back(tapUntil(stageName(next, true) + " (tapping btn_play)", "stage_select btn_play",
                            [next] { return playing(next, true); }, 10));
    std::vector<PlayStep> then;
    then.push_back(backToSelect());
    // Relies on the clear having raised the progress; otherwise the same stage would be chosen
    // again.
    then.push_back(m_runner->decide([this] { return nextEventStage(); }));
    return joined({std::move(open), clearStage(next, true, 1), std::move(then)});
}

void SessionPlayer::checkPlayedThrough() {
    long long cleared = 0, progress = 0;
    // The tutorial's stages are read back as they are played (a designer run may have skipped them).
    std::string normal = "SELECT COUNT(*) FROM user_stage WHERE id BETWEEN 3 AND " + std::to_string(kLastNormalStage);
    std::string event = "SELECT progress FROM user_ranking WHERE id = " + std::to_string(game()->getEventRankingId());
    // If the first read fails the second is skipped, and stored() has already said why.
    if (!stored(normal, cleared) || !stored(event, progress)) return;
    // Stages 3 to 10 make 8 rows, which is kLastNormalStage - 2. The event progress may be higher
    // than needed.
    if (cleared != kLastNormalStage - 2 || progress < kEventClears)
        stop("the file holds " + std::to_string(cleared) + " of the normal stages 3 to " +
             std::to_string(kLastNormalStage) + " and event progress " + std::to_string(progress) + " at the end");
}

bool SessionPlayer::stored(const std::string& query, long long& value) {
    // The file is read as a save in flight leaves it.
    GameManager::sharedGameManager()->finishPendingSave();
    // Opened at the first read and kept for the later ones.
    if (!m_stored) m_stored = std::make_unique<StoredValues>(sqliteDAO::getInstance(sqliteDAO::kUserData)->getDBPath());
    std::string error;
    // `value` may be used only when this returns true; on false the session has been stopped, and
    // callers just return.
    if (m_stored->number(query, value, error)) return true;
    stop("the file cannot be read back: " + error);
    return false;
}

void SessionPlayer::say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so that whoever reads the output has each line even if the process is
    // killed right after it.
    std::fflush(stdout);
    engine::log("%s", line.c_str());
}

void SessionPlayer::stop(const std::string& why) {
    // The first reason wins: steps may go on calling this while the game is closing, and only one
    // "stopped" line may appear. finish() looks at the same flag and stays silent.
    if (m_stopped) return;
    m_stopped = true;
    say("session: stopped: " + why);
    // Halted before the Director is told to end, so the runner is not left playing on towards the
    // end of the session.
    if (m_runner) m_runner->stop();
    if (engine::Application* app = engine::Application::getInstance()) app->setExitCode(kExitUnfinished);
    engine::Director::getInstance()->end();
}
