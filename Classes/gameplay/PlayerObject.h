// The shooter: the chosen character with a bow. It aims while the player drags, shoots arrows,
// owns the arrow count and every arrow of the stage, and tells the scene when the stage is lost.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "gameplay/GameObject.h"

namespace engine {
class ActionTimeline;
class ParticleSystem;
class Sprite;
class ValueMap;
}  // namespace engine
class Arrow;

class PlayerObject : public GameObject {
public:
    /// A pull shorter than this neither sounds, shakes nor shows the gauge.
    static constexpr float kMinPower = 150.0f;
    static constexpr float kMaxPower = 380.0f;
    /// From this pull on the gauge turns red.
    static constexpr float kFullPower = 379.0f;
    static constexpr int kShakeTag = 1;
    /// How far ahead of the bow an arrow appears (its picture's offset at the arrow's scale).
    static constexpr float kArrowLead = 221.0f * 0.25f;
    /// Steps of the world the arrow drifts slowly before full speed: its five launch frames (one
    /// fewer when the release comes before the frame's actions; a sixtieth of a unit either way).
    static constexpr int kSlowStartSteps = 5;

    static PlayerObject* create();
    bool init() override;

    virtual bool getIsEnablePlayLoopSE() const { return m_isEnablePlayLoopSE; }
    virtual void setIsEnablePlayLoopSE(bool enable) { m_isEnablePlayLoopSE = enable; }
    virtual engine::Node* getCsb() const { return m_csb; }
    virtual void setCsb(engine::Node* csb) { m_csb = csb; }
    virtual bool getIsEnableShot() const { return m_isEnableShot; }
    virtual void setIsEnableShot(bool enable) { m_isEnableShot = enable; }
    virtual int getArrowCount() const { return m_arrowCount; }
    virtual void setArrowCount(int count) { m_arrowCount = count; }

    /// "arrow" (optional) → arrow count; "tiledId" → tiledId and body tag; "after" → moveId.
    void setPlayerInfo(const engine::ValueMap& dict);
    /// Turns the bow towards angle (degrees, 0 = right) and draws it by power (0..380).
    void playBodyAnim(float angle, float power);
    void shotArrow(const engine::Vec2& velocity);
    /// Where arrows leave from, in world coordinates.
    engine::Vec2 getShootingPos() const;
    /// The centre of a new arrow shot along `direction` (unit): ahead of the bow, drawn back
    /// towards it as far as needed to start clear of every body the arrow bounces off.
    engine::Vec2 getLaunchStart(const engine::Vec2& direction) const;
    /// Makes the next arrow ahead (its layouts loaded), so the frame of a shot only launches it.
    void prepareArrow();
    bool hasPreparedArrow() const { return m_nextArrow != nullptr; }
    Arrow* getArrowById(int id) const;
    void pauseArrows(bool pause);
    void pauseAnim(bool pause);
    void playSePull();
    void stopSePull();
    void playVibration(float power);
    void playArrowCountDown();
    /// The per-frame loss check: pushed off screen, or no arrow left anywhere.
    void onGameOver();
    void setGameOverCallback(std::function<void(PlayerObject*)> callback) { m_gameOverCallback = std::move(callback); }

    int getInitialArrowCount() const { return m_initialArrowCount; }
    const std::map<int, Arrow*>& getArrows() const { return m_arrows; }

private:
    void initCharacter();
    void initBody();
    void initAimNodes();
    void initLaunchEffect();
    void initGauge();
    engine::Node* findPart(const std::string& name) const;
    void aimParts(float flip, float angle, float power);
    void showGauge(float power);
    void startShake();
    Arrow* launchArrow();
    void onArrowLaunched(Arrow* arrow, const engine::Vec2& velocity);
    void onLaunchFramesEnd(Arrow* arrow, const engine::Vec2& velocity);
    void onArrowFlown();
    void onFollowThroughEnd();

    int m_initialArrowCount = 0;
    float m_lastPower = 0;
    engine::Vec2 m_arrowRestPosition;
    engine::Node* m_aimRoot = nullptr;
    engine::Node* m_aimArm = nullptr;
    engine::Node* m_launchEffect = nullptr;
    std::string m_launchEffectPath = "res/Aroow_effects.csb";
    std::string m_launchAnim = "effects_01";
    std::string m_launchBigAnim = "effects_02";
    engine::ParticleSystem* m_launchParticle = nullptr;
    engine::ActionTimeline* m_launchTimeline = nullptr;
    engine::Sprite* m_gauge = nullptr;
    bool m_isShotSePending = true;
    bool m_isEnablePlayLoopSE = false;
    unsigned m_pullSoundId = 0;
    std::map<int, Arrow*> m_arrows;
    // Out of the scene until shot: its updates and actions wait for it to enter.
    engine::RefPtr<Arrow> m_nextArrow;
    // Arrows shot so far: every arrow's id and body tag, distinct even while the tutorial keeps
    // the count from dropping.
    int m_shotCount = 0;
    std::function<void(PlayerObject*)> m_gameOverCallback;
    engine::Node* m_csb = nullptr;
    engine::ActionTimeline* m_csbTimeline = nullptr;
    bool m_isEnableShot = false;
    int m_arrowCount = 0;
};
