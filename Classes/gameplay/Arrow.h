// The projectile: a physics body that flies, turns along its path and stops for good when it hits
// something that stops it, leaves the screen or has flown too long.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace engine {
class ActionTimeline;
class ParticleSystem;
}  // namespace engine

class Arrow : public engine::Node {
public:
    static constexpr float kScale = 0.25f;
    static constexpr float kLife = 5.0f;
    /// How far beyond a screen edge an arrow may fly before it stops.
    static constexpr float kScreenMargin = 200.0f;
    /// Delay between a stopping hit and the arrow vanishing.
    static constexpr float kHitDelay = 0.05f;

    static Arrow* create();
    bool init() override;
    void update(float dt) override;

    virtual bool getIsStar() const { return m_isStar; }
    virtual void setIsStar(bool isStar) { m_isStar = isStar; }
    virtual bool getIsHit() const { return m_isHit; }
    virtual void setIsHit(bool isHit) { m_isHit = isHit; }

    /// The launch start: the arrow points along `direction` and drifts that way at one unit a
    /// second, without gravity, until `fly` gives it its speed.
    void launch(const engine::Vec2& direction);
    /// Full speed: gravity takes it from here.
    void fly(const engine::Vec2& velocity);
    bool isLaunching() const { return m_launching; }
    /// Turns the arrow along the way it moved since the last call (along the aim while launching;
    /// an arrow that did not move keeps its direction).
    void rotateToFront();
    /// The star power: stars trail the arrow for the rest of its flight.
    void onPowerUp();
    /// Stops the arrow shortly after (hidden, body off, no more updates); later calls do nothing.
    void onHit();
    /// Stops it at once: swallowed by a bomb, it is gone this moment.
    void stopNow();

    /// The arrow's own timeline ("res/Aroow.csb"), already running on the arrow; null without it.
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    float getLife() const { return m_life; }

private:
    void stopForGood();

    engine::Node* m_layout = nullptr;
    engine::ParticleSystem* m_starTrail = nullptr;
    engine::Vec2 m_lastPosition;
    bool m_isStar = false;
    bool m_isHit = false;
    float m_life = kLife;
    bool m_hitPending = false;
    bool m_launching = false;
    engine::ActionTimeline* m_timeline = nullptr;
};
