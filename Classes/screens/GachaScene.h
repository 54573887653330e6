// The gacha: pull the lever (a downward drag) to spend hearts on one character drawn by weighted
// lot. A long draw animation (a tap skips it, except in the tutorial gacha), then the result card;
// the copy that completes a base character's material count unlocks its evolution on the spot.
// From the result: draw again, take the character, go to the stage select, share a screenshot.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "state/GameManager.h"
#include "ui/ButtonLarkAdapter.h"
#include "ui/HeartShortageFlow.h"
#include "ui/TimelinePlayer.h"

class PopupShare;

namespace engine {
class Touch;
class Event;
}  // namespace engine

class GachaScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    enum Phase { kPhaseReady = 0, kPhaseDrawing = 1, kPhaseResult = 2, kPhaseLeaving = 5 };
    /// Where a draw takes its 32-bit seed; "/dev/urandom" unless a test sets another.
    using SeedSource = std::function<uint32_t()>;

    static engine::Scene* createScene();
    GachaScene();
    ~GachaScene() override;
    bool init() override;

    static void setSeedSource(SeedSource source);
    /// One draw from the gacha pool: a character id, 0 for an empty pool.
    int getGachaResult();
    void playGachaAnimation();
    void playGachaResultAnimation(int charaId);
    void updateGachaResult(int charaId);
    void updateUnlockResult(int charaId);
    void onGachaAnimEnd();
    void initEventListener();
    void playPullSe();
    void stopPullSe();
    void onCompleteVideo();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void pushReward(engine::Ref* sender, TouchType type);
    void pushBack(engine::Ref* sender, TouchType type);
    void pushGacha(engine::Ref* sender, TouchType type);
    void pushScreenShot(engine::Ref* sender, TouchType type);
    void pushStage(engine::Ref* sender, TouchType type);
    void pushChara(engine::Ref* sender, TouchType type);

    // What the screen shows, for the tour and the tests.
    int getPhase() const { return m_phase; }
    int getDrawnId() const { return m_drawnId; }
    int getShownId() const { return m_shownId; }
    bool isLeverActive() const { return m_leverActive; }
    bool isLeverLocated() const { return m_knob != nullptr; }
    engine::Node* getRootNode() const { return m_root; }
    engine::Node* getKnob() const { return m_knob; }
    engine::Vec2 getKnobRest() const { return m_knobRest; }
    PopupShare* getSharePopup() const { return m_sharePopup; }
    PopupHeartShortage* getHeartShortage() const { return m_hearts.getShortage(); }

private:
    void findParticles();
    void playEntrance();
    void showEventPop();
    void activateLever();
    void locateLever();
    void startMascotIdle();
    void skipAnimation();
    static void showLastFrame(TimelinePlayer& player, const char* animation);
    void lightLever(bool ready);
    /// The evolution the player's copies of `charaId` earn now; 0 for none.
    /// Stores the draw with its cost; false (everything put back, the player told) when it cannot be.
    bool recordDraw();
    int findEvolution(int charaId) const;
    void fillCard(const char* card, const char* charaNode, int charaId, bool first);
    bool isPoolEmpty() const;
    float pullMeasure(const engine::Vec2& at) const;
    void placeLever(float drop);
    void refreshAfterReward();
    void updateHeartText();
    void registerResultButtons();
    void leave(const char* animation, std::function<void()> next);

    HeartShortageFlow m_hearts;
    ButtonLarkAdapter<int> m_buttons;
    GameManager* m_game;
    int m_phase = kPhaseReady;
    PopupShare* m_sharePopup = nullptr;
    engine::Node* m_root = nullptr;
    engine::Node* m_knob = nullptr;
    engine::Node* m_arrowHead = nullptr;
    engine::Node* m_line = nullptr;
    engine::Node* m_eventPop = nullptr;
    engine::Node* m_particleRobo = nullptr;
    engine::Node* m_particleKirakira = nullptr;
    engine::Node* m_particleResult = nullptr;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_knobRest, m_arrowHeadRest;
    float m_knobRestScale = 1;
    float m_lineRestScale = 0.55f;
    float m_pull = 0;
    int m_drawnId = 0;
    int m_shownId = 0;
    int m_evolvedId = 0;
    bool m_firstJingle = true, m_secondJingle = true, m_resultSound = true;
    bool m_pullSePlaying = false, m_resultStarted = false;
    bool m_leverActive = false;
    int m_pullSeId = -1, m_secondJingleId = -1;
    TimelinePlayer m_rootPlayer, m_leverPlayer, m_roboPlayer, m_mascotPlayer, m_resultPlayer, m_effectPlayer;
    TimelinePlayer m_popPlayer, m_shareMarkPlayer;
    bool m_listening = false;
};
