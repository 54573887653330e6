// Searches shots that clear a stage in the real simulation, one trial at a time on the main loop:
// level by level it tries every direction and pull after the best shots found so far and keeps
// the trial that hit the most girls (then moved the most walls), until a trial clears the stage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "designer/ShotPlan.h"
#include "engine/core/RefPtr.h"
#include "gameplay/GameScene.h"

namespace engine {
class Scene;
}

class StageSolver {
public:
    /// Builds a fresh stage scene for a trial (the runner's stage, with the game state prepared).
    using SceneFactory = std::function<engine::Scene*()>;

    /// With `survey`, only single shots are tried, all of them, counting those that clear.
    StageSolver(SceneFactory factory, int maxShots, bool survey = false);
    ~StageSolver();
    StageSolver(const StageSolver&) = delete;
    StageSolver& operator=(const StageSolver&) = delete;

    /// Advances the search by one frame; true once it has finished (found or given up).
    bool tick();
    bool found() const { return m_found; }
    const std::vector<Shot>& solution() const { return m_found ? m_solution : m_best; }
    int trials() const { return m_trials; }
    /// Survey: how many single shots cleared, and the first of them.
    int clearingShots() const { return m_clearing; }

    /// The directions and pulls tried for each shot.
    static std::vector<Shot> candidateShots();

    /// A trial's score: 100 per girl hit, 10 per wall moved away from its start.
    static int score(GameScene* scene, const std::vector<engine::Vec2>& wallStarts);

private:
    struct Snapshot;
    void startTrial();
    bool trialOver(GameScene* scene) const;
    void endTrial(GameScene* scene);
    void nextLevel();

    SceneFactory m_factory;
    int m_maxShots;
    std::vector<Shot> m_candidates;
    std::vector<Shot> m_prefix;
    std::vector<Shot> m_best;
    int m_bestScore = -1;
    int m_prefixScore = -1;
    size_t m_candidate = 0;
    bool m_running = false;
    bool m_found = false;
    bool m_finished = false;
    int m_trialFrames = 0;
    int m_trials = 0;
    bool m_survey = false;
    int m_clearing = 0;
    std::vector<Shot> m_trialShots;
    std::vector<Shot> m_solution;
    std::vector<engine::Vec2> m_wallStarts;
    std::function<void()> m_restore;
    engine::RefPtr<engine::Scene> m_scene;
};
