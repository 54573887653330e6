// The designer tools of the desktop program: play one stage right after loading (a stored stage
// or any TMX file), fire shots into it, replay its stored solution or search one, and end the run
// with its result. Runs on the real main loop: each frame it looks at the stage being played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designer/ShotPlan.h"
#include "gameplay/GameScene.h"

namespace engine {
class Scene;
}
class StageSolver;

class StageRunner {
public:
    enum class Mode { kPlay, kShots, kAutoplay, kSolve, kSurvey, kAim };
    struct Options {
        int stage = 0;
        bool event = false;
        std::string tmxPath;
        /// The shots to fire; with kAim the one shot whose drag is held and its aim line printed.
        std::string shots;
        Mode mode = Mode::kPlay;
        /// Print the first arrow's centre every frame ("trace: F x,y").
        bool trace = false;
        /// Frames of the stage (loading not counted) after which the run ends unfinished; 0: none.
        uint64_t frames = 0;
        /// Once every shot is fired and no arrow has moved for two seconds, the run ends
        /// unfinished (headless: nobody is there to shoot again).
        bool endWhenIdle = false;
    };
    /// Frames of stillness after the last shot that end an idle run.
    static constexpr int kIdleFrames = 120;
    /// Frames a held drag waits before its aim line is read: one redraw of the line at least.
    static constexpr int kAimFrames = 4;

    static StageRunner& getInstance();

    /// Checks the options and reads the map and shots they name; false with `error` set.
    bool configure(const Options& options, std::string& error);
    bool isConfigured() const { return m_configured; }

    /// The scene to show once loading is done, in place of the title.
    engine::Scene* firstScene();
    /// Builds the stage again from its file (R in a window with --play-tmx).
    void reload();

    /// Exit code of a run whose database cannot be used (nothing was stored).
    static constexpr int kExitDatabaseUnusable = 5;
    /// "cleared", "failed" or "unfinished"; and the exit code for it (0, 3, 4; 5 when the
    /// database cannot be used).
    const char* resultText() const;
    int exitCode() const;
    /// Prints the result line once (also at a frame limit) and asks the main loop to end.
    void report();

    /// The game state as a designer run of `stage` sets it: tutorial done beyond stage 2 and on
    /// event stages, at least the first tutorial stage cleared for stage 2, the event's stage
    /// chosen by its number.
    static void prepareGameState(int stage, bool event);
    /// The stored solution of a stage: next to its map under assets/stages.
    static std::string storedSolutionPath(int stage, bool event, const std::string& tmxPath);

private:
    StageRunner() = default;
    engine::Scene* stageScene();
    engine::Scene* withDesignerTools(engine::Scene* scene);
    void tick(float dt);
    void onResult(GameScene::Result result);
    bool isIdle() const;
    bool endsIdle();
    bool endsWithAim();
    void traceArrow();
    bool readMap(std::string& error);

    Options m_options;
    bool m_configured = false;
    bool m_reported = false;
    std::string m_tmx;
    std::vector<Shot> m_shots;
    GameScene::Result m_result = GameScene::Result::kUnfinished;
    int m_framesSinceResult = -1;
    uint64_t m_stageFrames = 0;
    int m_idleFrames = 0;
    bool m_started = false;
    std::unique_ptr<StageSolver> m_solver;
    int m_traceFrame = 0;
    bool m_traceDone = false;
};
