/*
 * Searches for clearing shots by playing one trial scene after another, driven by one tick per
 * frame. A trial fires the kept prefix plus one candidate; endTrial scores it and moves to the
 * next candidate. When all candidates are used up, nextLevel makes the best trial the new prefix,
 * or the search stops. The player's state is captured at construction and put back before each
 * trial and at the end.
 */
#include "designer/StageSolver.h"

#include <cmath>

#include "designer/StageDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "gameplay/GameObject.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Wall.h"
#include "state/GameManager.h"

namespace {
// Together these limit a trial's length: two shots get 2 * 420 + 90 = 930 frames.
constexpr int kFramesPerShot = 420;
constexpr int kSettleFrames = 90;
}  // namespace

StageSolver::StageSolver(SceneFactory factory, int maxShots, bool survey)
    : m_factory(std::move(factory)), m_maxShots(maxShots < 1 ? 1 : maxShots), m_candidates(candidateShots()),
      m_survey(survey) {
    // Every trial starts from the player's state as it is now (hearts, clears, tutorial).
    GameManager* game = GameManager::sharedGameManager();
    // Trials are not the player's clears: nothing of them is stored.
    game->setIsTrialRun(true);
    // Nor heard: trials run far faster than their sounds play, which would fill every channel.
    engine::AudioEngine::useSilentBackend();
    int heart = game->getHeart();
    auto stages = game->userStages;
    auto rankings = game->userRankings;
    TutorialProgress progress = game->getTutorialProgress();
    // The lambda holds its own copies of the values, so it can be run again for each trial
    // whatever the previous one changed.
    m_restore = [=] {
        GameManager* g = GameManager::sharedGameManager();
        g->setHeart(heart);
        g->userStages = stages;
        g->userRankings = rankings;
        g->resetTutorialProgress(progress);
        g->setIsResetGirl(true);
    };
}

StageSolver::~StageSolver() {
    GameManager::sharedGameManager()->setIsTrialRun(false);
    // The next sound opens the device again.
    engine::AudioEngine::end();
}

// Four pulls times 120 directions make 480 shots, the longest pull first. The order matters for
// ties: endTrial keeps the earlier of two equal scores.
std::vector<Shot> StageSolver::candidateShots() {
    std::vector<Shot> shots;
    for (float pull : {380.0f, 300.0f, 230.0f, 170.0f})
        for (int angle = 0; angle < 360; angle += 3) shots.push_back(Shot{static_cast<float>(angle), pull});
    return shots;
}

// Two girls hit and one wall moved give 210 points. Walls are matched to their starts by index, up
// to the shorter list, and a shift of 4 units or less does not count.
int StageSolver::score(GameScene* scene, const std::vector<engine::Vec2>& wallStarts) {
    if (!scene) return 0;
    int points = 0;
    for (GameObject* object : scene->getObjects())
        if (auto* girl = dynamic_cast<GirlObject*>(object); girl && girl->getIsHit()) points += 100;
    const auto& walls = scene->getWalls();
    for (size_t i = 0; i < walls.size() && i < wallStarts.size(); ++i) {
        engine::Vec2 p = walls[i]->getPosition();
        if (std::hypot(p.x - wallStarts[i].x, p.y - wallStarts[i].y) > 4) points += 10;
    }
    return points;
}

void StageSolver::startTrial() {
    // The state goes back before the factory runs, so the new stage is not built on what the last
    // trial left.
    m_restore();
    m_trialShots = m_prefix;
    m_trialShots.push_back(m_candidates[m_candidate]);
    engine::Scene* scene = m_factory();
    if (!scene) {
        m_finished = true;
        return;
    }
    scene->addChild(StageDriver::create(m_trialShots));
    m_scene = scene;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    m_running = true;
    m_trialFrames = 0;
    m_wallStarts.clear();
    ++m_trials;
}

// A scene without a game is dropped on its third frame. Otherwise a result or the frame limit ends
// the trial, or a settled driver once more than 90 frames have passed.
bool StageSolver::trialOver(GameScene* scene) const {
    if (!scene) return m_trialFrames > 2;
    if (scene->getResult() != GameScene::Result::kUnfinished) return true;
    if (m_trialFrames > kFramesPerShot * static_cast<int>(m_trialShots.size()) + kSettleFrames) return true;
    for (engine::Node* child : m_scene->getChildren()) {
        auto* driver = dynamic_cast<StageDriver*>(child);
        if (driver) return driver->isSettled() && m_trialFrames > kSettleFrames;
    }
    return false;
}

void StageSolver::endTrial(GameScene* scene) {
    m_running = false;
    if (scene && scene->getResult() == GameScene::Result::kCleared) {
        // A survey goes on after a clear, so the first clearing shot is kept and later ones are
        // just counted.
        if (!m_found) m_solution = m_trialShots;
        m_found = true;
        ++m_clearing;
        if (!m_survey) {
            m_finished = true;
            return;
        }
    }
    int points = score(scene, m_wallStarts);
    if (points > m_bestScore) {
        m_bestScore = points;
        m_best = m_trialShots;
    }
    if (++m_candidate < m_candidates.size()) return;
    if (m_survey) m_finished = true;
    else nextLevel();
}

// The best score carries over between levels: after a level that ended at 110, an added shot must
// reach more than 110 or the search gives up. The first level passes this test, since scores start
// at 0 and the prefix score at -1.
void StageSolver::nextLevel() {
    m_candidate = 0;
    // Nothing better than the shots so far, or out of arrows to try: give up.
    if (m_bestScore <= m_prefixScore || static_cast<int>(m_best.size()) >= m_maxShots) {
        m_finished = true;
        return;
    }
    m_prefix = m_best;
    m_prefixScore = m_bestScore;
    engine::log("solver: level %d keeps %s (score %d)", static_cast<int>(m_prefix.size()),
                ShotPlan::format(m_prefix).c_str(), m_prefixScore);
}

bool StageSolver::tick() {
    if (m_finished) return true;
    if (!m_running) {
        startTrial();
        return m_finished;
    }
    // The new scene takes over only at the end of the frame that asked for it.
    if (engine::Director::getInstance()->getRunningScene() != m_scene) return false;
    GameScene* scene = StageDriver::findGameScene(m_scene.get());
    // Wall positions are noted on the first tick in which the trial's scene is running, as the
    // starts that score measures from.
    if (scene && m_wallStarts.empty())
        for (Wall* wall : scene->getWalls()) m_wallStarts.push_back(wall->getPosition());
    ++m_trialFrames;
    if (trialOver(scene)) endTrial(scene);
    // Undoes the last trial too, so whoever takes over after the search finds the player's state
    // as it was before.
    if (m_finished) m_restore();
    return m_finished;
}
