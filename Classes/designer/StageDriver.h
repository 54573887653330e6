// Plays shots into the running stage as real drags: each one as soon as the player is ready to
// shoot again. Added to the stage's scene; it finds the game scene there each frame.
#pragma once

#include <vector>

#include "designer/ShotPlan.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

class GameScene;
namespace engine {
class Scene;
class Touch;
}

class StageDriver : public engine::Node {
public:
    /// Where every drag starts (the middle of the screen, clear of the header's buttons).
    static constexpr float kDragStartX = 480;
    static constexpr float kDragStartY = 852;
    static constexpr int kDragFrames = 6;

    /// With `holdLast`, the last drag is held where it ends, never released (to show its aim).
    static StageDriver* create(std::vector<Shot> shots, bool holdLast = false);
    ~StageDriver() override;
    using engine::Node::init;
    bool init(std::vector<Shot> shots, bool holdLast);
    void update(float dt) override;

    /// Every shot has been fired.
    bool isDone() const { return m_next >= m_shots.size() && !m_touch; }
    /// Done, and no arrow is flying any more.
    bool isSettled() const;
    /// No arrow of the stage is flying, no bomb is going off, and the player is not between two
    /// shots.
    static bool isAtRest(GameScene* scene);
    size_t getShotsFired() const { return m_next; }
    /// Frames since the last drag came to where it is held (-1: not held yet).
    int getFramesHeld() const { return m_framesHeld; }

    /// The game scene of the running scene, or null.
    static GameScene* findGameScene();
    static GameScene* findGameScene(engine::Scene* scene);

private:
    void beginDrag(GameScene* scene);
    void continueDrag();

    std::vector<Shot> m_shots;
    size_t m_next = 0;
    engine::RefPtr<engine::Touch> m_touch;
    int m_dragFrame = 0;
    engine::Vec2 m_from;
    engine::Vec2 m_to;
    bool m_holdLast = false;
    int m_framesHeld = -1;
};
