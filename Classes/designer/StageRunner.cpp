/*
 * Runs one designer session on the main loop. configure checks the options, loads map and shots,
 * and hooks up the result callback and a per-frame tick; firstScene then builds the stage, or a
 * solver with an empty scene. From there tick decides when the run ends: by a finished survey, a
 * frame limit, a held aim, idleness or a stage result. m_reported marks a run whose outcome is
 * out, so that it is not reported twice.
 */
#include "designer/StageRunner.h"

#include <cstdio>
#include <filesystem>

#include "data/DatabaseStatus.h"
#include "data/StringUtil.h"
#include "designer/StageDriver.h"
#include "designer/StageSolver.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Sprite.h"
#include "gameplay/Arrow.h"
#include "gameplay/PlayerObject.h"
#include "state/GameManager.h"

namespace {
// Frames the result stays on screen before the run ends (the clear or failed screen comes in).
constexpr int kFramesAfterResult = 150;
}  // namespace

// The runner is a static that lives until the program exits, so the callbacks that capture this in
// configure do not outlive it.
StageRunner& StageRunner::getInstance() {
    static StageRunner runner;
    return runner;
}

std::string StageRunner::storedSolutionPath(int stage, bool event, const std::string& tmxPath) {
    if (!tmxPath.empty()) return ShotPlan::solutionPathFor(tmxPath);
    return engine::FileUtils::getInstance().getResourceRoot() + "assets/stages/" + (event ? "event/" : "normal/") +
           std::to_string(stage) + ".solution";
}

bool StageRunner::readMap(std::string& error) {
    if (m_options.tmxPath.empty()) return true;
    // A map named on the command line is where the designer is, not under the game's resources.
    std::error_code ec;
    // With an error code passed in, the filesystem calls report trouble through ec instead of
    // throwing. The absolute path is stored back into the options, so a later reload reads the
    // same file even if the working directory has changed.
    std::filesystem::path path = std::filesystem::absolute(m_options.tmxPath, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        error = "the map " + m_options.tmxPath + " is not a file";
        return false;
    }
    m_options.tmxPath = path.string();
    m_tmx = engine::FileUtils::getInstance().getStringFromFile(m_options.tmxPath);
    // An empty file is refused like an unreadable one, because an empty m_tmx stands for "no map
    // given" in the rest of the class.
    if (m_tmx.empty()) error = "cannot read the map " + m_options.tmxPath;
    return !m_tmx.empty();
}

// Everything that can fail comes before the stage override and the callbacks are set, so a refused
// configuration leaves neither of them behind.
bool StageRunner::configure(const Options& options, std::string& error) {
    m_options = options;
    auto& files = engine::FileUtils::getInstance();
    if (!readMap(error)) return false;
    std::string shots = options.shots;
    // Autoplay replaces any shots from the options with the text of the solution file. The path
    // comes from m_options, where readMap has already made the map's path absolute.
    if (options.mode == Mode::kAutoplay) {
        std::string path = storedSolutionPath(options.stage, options.event, m_options.tmxPath);
        shots = files.getStringFromFile(path);
        if (shots.empty()) {
            error = "no stored solution at " + path + " (find one with --solve)";
            return false;
        }
    }
    // Play, solve and survey skip the parsing, so m_shots stays empty and withDesignerTools adds
    // no driver for them.
    bool firesShots = options.mode == Mode::kShots || options.mode == Mode::kAutoplay || options.mode == Mode::kAim;
    if (firesShots && !ShotPlan::parse(shots, m_shots, error)) return false;
    if (options.mode == Mode::kAim && m_shots.size() != 1) {
        error = "--aim takes one ANGLE:PULL, not \"" + shots + "\"";
        return false;
    }
    m_configured = true;
    GameScene::setStageOverride(m_tmx);
    GameScene::setOnResult([this](GameScene::Result result) { onResult(result); });
    // The tick is registered before firstScene has run; m_started keeps such early ticks from
    // counting toward the frame limit or the idle time.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { tick(dt); });
    return true;
}

// Beyond stage 2 and on event stages the tutorial is set to done outright. For stage 2 it is
// raised when it is behind the first clear, so further progress is kept; stage 1 leaves it alone.
void StageRunner::prepareGameState(int stage, bool event) {
    GameManager* game = GameManager::sharedGameManager();
    game->setIsEventStage(event);
    game->setIsResetGirl(true);
    if (event) {
        // Event stage N of the running event (its stages run from stageTop).
        const int eventId = game->getEventRankingId();
        game->addUserRanking(eventId);
        // Progress counts from the event's first stage: stage 3 with a stageTop of 1 gives 2. The
        // ranking entry is added beforehand, since this writes into it.
        game->userRankings[eventId].progress = stage - game->getRanking(eventId).stageTop;
    } else {
        game->setStageNumber(stage);
    }
    // Arrows count only once the tutorial is over; stage 2 is met having cleared stage 1.
    if (event || stage > 2) game->resetTutorialProgress(kTutorialDone);
    else if (stage == 2 && game->getTutorialProgress() < kTutorialFirstClear) game->resetTutorialProgress(kTutorialFirstClear);
}

// A stage of 0 or less falls back to 1. The game state is prepared on each call, so reloads and
// solver trials get the same preparation as the first start.
engine::Scene* StageRunner::stageScene() {
    prepareGameState(m_options.stage > 0 ? m_options.stage : 1, m_options.event);
    return GameScene::createScene();
}

// Called for the first scene and again by tick once a search is over, when the mode has become
// kShots and the stage itself is built.
engine::Scene* StageRunner::firstScene() {
    m_started = true;
    if (m_options.mode == Mode::kSolve || m_options.mode == Mode::kSurvey) {
        int arrows = GameManager::sharedGameManager()->getDefArrow();
        m_solver = std::make_unique<StageSolver>([this] { return stageScene(); }, arrows > 0 ? arrows : 5,
                                                 m_options.mode == Mode::kSurvey);
        // The empty scene holds the place until the solver's first trial replaces it; the solver
        // itself is advanced from tick.
        return engine::Scene::create();
    }
    engine::Scene* scene = stageScene();
    if (!scene) {
        // The stage did not start (its log line says why): the run ends unfinished at once.
        report();
        return nullptr;
    }
    return withDesignerTools(scene);
}

// The driver goes directly under the scene because isIdle and endsWithAim look for it among the
// scene's children. Each call makes a new one, so a reloaded stage gets all its shots again from
// the first.
engine::Scene* StageRunner::withDesignerTools(engine::Scene* scene) {
    if (!m_shots.empty()) scene->addChild(StageDriver::create(m_shots, m_options.mode == Mode::kAim));
    if (!m_tmx.empty()) {
        auto* keys = engine::EventListenerCustom::create(engine::Window::kKeyDownEvent, [this](engine::EventCustom* e) {
            const int* key = static_cast<const int*>(e->getUserData());
            if (key && (*key == 'r')) reload();
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    return scene;
}

void StageRunner::reload() {
    if (m_options.tmxPath.empty()) return;
    std::string tmx = engine::FileUtils::getInstance().getStringFromFile(m_options.tmxPath);
    if (tmx.empty()) {
        engine::log("reload: cannot read %s; keeping the stage as it is", m_options.tmxPath.c_str());
        return;
    }
    // The override has to be in place before stageScene builds from it, so the old text is kept to
    // put back if the build fails. m_tmx and the counters change after the new scene exists,
    // leaving a failed reload without effect on the running stage.
    std::string previous = m_tmx;
    GameScene::setStageOverride(tmx);
    engine::Scene* scene = stageScene();
    if (!scene) {
        GameScene::setStageOverride(previous);
        engine::log("reload: %s cannot be played; keeping the stage as it is", m_options.tmxPath.c_str());
        return;
    }
    m_tmx = tmx;
    m_result = GameScene::Result::kUnfinished;
    // -1 means no result yet; without this reset a result of the old stage would go on counting
    // down and end the run.
    m_framesSinceResult = -1;
    m_stageFrames = 0;
    m_idleFrames = 0;
    engine::log("reloaded %s", m_options.tmxPath.c_str());
    engine::Director::getInstance()->replaceScene(withDesignerTools(scene));
}

void StageRunner::onResult(GameScene::Result result) {
    if (m_solver) return;  // trials report through the solver
    m_result = result;
    // Starts the countdown in tick, which leaves the result screen visible before the run is
    // reported.
    m_framesSinceResult = 0;
}

// While a solver exists, the tick belongs to it alone and the frame limit, trace and idle checks
// wait. Afterwards the order matters: the frame limit comes first, and the idle check comes before
// the countdown of a result.
void StageRunner::tick(float) {
    if (m_solver) {
        if (!m_solver->tick()) return;
        if (m_options.mode == Mode::kSurvey) {
            // How easy the stage is: the share of single shots that clear it by themselves.
            int tried = m_solver->trials();
            // With 12 clearing shots out of 480 this prints 2.5%; the test for zero trials avoids
            // a division by zero. The string made by format lives until the printf call is over,
            // so its c_str stays valid.
            std::printf("survey: %d of %d single shots clear (%.1f%%)%s%s\n", m_solver->clearingShots(), tried,
                        tried ? 100.0 * m_solver->clearingShots() / tried : 0.0, m_solver->found() ? "; first: " : "",
                        m_solver->found() ? ShotPlan::format(m_solver->solution()).c_str() : "");
            std::fflush(stdout);
            m_solver.reset();
            m_result = GameScene::Result::kUnfinished;
            // Set directly instead of through report, so the survey ends without a "result:" line;
            // exitCode reads this flag to return 0.
            m_reported = true;
            if (engine::Application::getInstance()) engine::Application::getInstance()->setExitCode(0);
            engine::Director::getInstance()->end();
            return;
        }
        // The text is made before the solver is reset, because solution returns a reference into
        // the solver.
        std::string shots = ShotPlan::format(m_solver->solution());
        std::printf("%s: %s\n", m_solver->found() ? "solution" : "no solution; best try", shots.c_str());
        engine::log("solver: %d trials", m_solver->trials());
        // The solver must be gone before the replay: onResult ignores results while it exists, and
        // its destructor ends the trial run and the silent audio.
        m_solver.reset();
        // Play the shots found once more, as a normal run that reports its result.
        m_options.mode = Mode::kShots;
        std::string error;
        // The candidate shots are whole numbers, so the six digits that %g prints lose nothing and
        // the replay fires exactly the shots found.
        ShotPlan::parse(shots, m_shots, error);
        engine::Director::getInstance()->replaceScene(firstScene());
        return;
    }
    if (m_started && m_options.frames > 0 && ++m_stageFrames >= m_options.frames) {
        report();
        return;
    }
    if (endsWithAim()) return;
    if (m_options.trace) traceArrow();
    if (endsIdle()) return;
    if (m_framesSinceResult < 0 || m_reported) return;
    // The report comes on the 150th tick after the result.
    if (++m_framesSinceResult >= kFramesAfterResult) report();
}

// Aim runs are left out because their held touch keeps the driver from being done. An ended game
// is not idle either: its result has its own countdown.
bool StageRunner::isIdle() const {
    if (m_options.mode != Mode::kPlay && m_options.mode != Mode::kShots && m_options.mode != Mode::kAutoplay) return false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GameScene* game = StageDriver::findGameScene(scene);
    if (!game || game->isEnded()) return false;
    for (engine::Node* child : scene->getChildren())
        if (auto* driver = dynamic_cast<StageDriver*>(child)) return driver->isSettled();
    return StageDriver::isAtRest(game);  // no shots at all: nothing will ever move
}

bool StageRunner::endsIdle() {
    if (!m_options.endWhenIdle || !m_started || m_reported || m_framesSinceResult >= 0) return false;
    // The frames must follow each other without a break; one frame with movement sets the count
    // back to 0. At 60 frames a second, 120 of them are the two seconds named in the log.
    m_idleFrames = isIdle() ? m_idleFrames + 1 : 0;
    if (m_idleFrames < kIdleFrames) return false;
    engine::log("stage run: every shot fired and nothing moved for two seconds");
    report();
    return true;
}

// Waits until the drag has been held for kAimFrames updates, then prints "aim:" followed by one "
// x,y" pair in world coordinates for each dot, and ends the run with exit code 0. No result line
// is printed.
bool StageRunner::endsWithAim() {
    if (m_options.mode != Mode::kAim || !m_started || m_reported) return false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GameScene* game = StageDriver::findGameScene(scene);
    StageDriver* driver = nullptr;
    for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{})
        if (auto* d = dynamic_cast<StageDriver*>(child)) driver = d;
    if (!game || !driver || driver->getFramesHeld() < kAimFrames) return false;
    std::string line = "aim:";
    for (engine::Sprite* dot : game->getAimDots()) {
        engine::Vec2 p = dot->getParent() ? dot->getParent()->convertToWorldSpace(dot->getPosition()) : dot->getPosition();
        line += MLUtil::StringUtil::formatText(" %.1f,%.1f", p.x, p.y);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    m_reported = true;
    if (engine::Application::getInstance()) engine::Application::getInstance()->setExitCode(0);
    engine::Director::getInstance()->end();
    return true;
}

// Follows the arrow with id 0. Frames before it exists are not counted, so the trace starts at 0
// with its first seen position. The first position outside the visible area is still printed, but
// a hit or hidden arrow is not.
void StageRunner::traceArrow() {
    if (m_traceDone) return;
    GameScene* game = StageDriver::findGameScene(engine::Director::getInstance()->getRunningScene());
    PlayerObject* player = game ? game->getPlayer() : nullptr;
    Arrow* arrow = player ? player->getArrowById(0) : nullptr;
    if (!arrow) return;
    engine::Vec2 p = arrow->getParent() ? arrow->getParent()->convertToWorldSpace(arrow->getPosition()) : arrow->getPosition();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    bool gone = arrow->getIsHit() || !arrow->isVisible();
    if (!gone) std::printf("trace: %d %.1f,%.1f\n", m_traceFrame++, p.x, p.y);
    bool outside = p.x < origin.x || p.y < origin.y || p.x > origin.x + size.width || p.y > origin.y + size.height;
    m_traceDone = gone || outside;
}

const char* StageRunner::resultText() const {
    switch (m_result) {
        case GameScene::Result::kCleared: return "cleared";
        case GameScene::Result::kFailed: return "failed";
        default: return "unfinished";
    }
}

int StageRunner::exitCode() const {
    // Nothing of the run could be stored: whatever happened on the stage, it did not count.
    if (!DatabaseStatus::isUsable()) return kExitDatabaseUnusable;
    // These modes have no stage result to judge, so success means that their own output was
    // printed.
    if (m_options.mode == Mode::kSurvey || m_options.mode == Mode::kAim) return m_reported ? 0 : 4;
    switch (m_result) {
        case GameScene::Result::kCleared: return 0;
        case GameScene::Result::kFailed: return 3;
        default: return 4;
    }
}

// The flag is set first, which makes later calls return at once. The database is checked after the
// pending save has finished, so the check sees the state that save left behind.
void StageRunner::report() {
    if (m_reported || !m_configured) return;
    m_reported = true;
    // A result stands for a stored run: the clear's save in flight is over first.
    GameManager::sharedGameManager()->finishPendingSave();
    if (!DatabaseStatus::isUsable()) {
        // Said once on stderr when the database failed; no result line stands for a stored run.
        engine::log("stage run ended: the database cannot be used");
        if (engine::Application::getInstance()) engine::Application::getInstance()->setExitCode(exitCode());
        engine::Director::getInstance()->end();
        return;
    }
    std::printf("result: %s\n", resultText());
    std::fflush(stdout);
    engine::log("stage run result: %s", resultText());
    if (engine::Application::getInstance()) engine::Application::getInstance()->setExitCode(exitCode());
    engine::Director::getInstance()->end();
}
