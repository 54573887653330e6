// The overlay shown when the last girl of a stage is hit: the clear animation with the stage's
// girls, then the hearts earned counted up into the player's total (the event score on event
// stages), then the buttons: stage select, share (with the daily bonus badge), gacha, rewarded
// video and next stage. A clear that opens a new area, or completes a loop of the event stages,
// ends with a popup that announces its reward. Everything the clear pays (the stage's hearts,
// the area's or the loop's reward) was paid and stored with the clear by the game scene
// (GameManager::recordClear) before this screen counts: the screen only shows it, so a game
// closed at any moment of it loses nothing and pays nothing twice. A clear that could not be
// stored is told and shows no gain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "gameplay/StageOverlays.h"
#include "state/GameManager.h"
#include "ui/ButtonLarkAdapter.h"
#include "ui/HeartShortageFlow.h"

namespace engine {
class ActionTimeline;
class Sequence;
namespace ui {
class Text;
}
}  // namespace engine

class PopupShare;

class ClearScreen : public engine::Node, public ButtonLarkAdapter<int>, public ClearOverlay {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static ClearScreen* create();
    ClearScreen();
    ~ClearScreen() override;
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    virtual bool getIsEventFinalStage() const { return m_isEventFinalStage; }
    virtual void setIsEventFinalStage(bool value) { m_isEventFinalStage = value; }

    /// Puts the heads of the stage's first `count` girls into the girl slots.
    void initGirlAnim(int count) override;
    /// Prepares the count from `totalBefore` up by `gain` in ten steps; run by startAnimation.
    void initCountAnim(float gain, float totalBefore) override;
    void updateStageHeart(int n);
    /// Shows n (0 to 999) on the total counter; pays nothing.
    virtual void updateTotalHeart(int n);
    void initUIforTutorial(int progress) override;
    /// What the tutorial's pointer aims at on this screen.
    engine::Node* getNextButton(int progress) override;
    void setTutorialAnim(std::function<void()> anim) override { m_tutorialAnim = std::move(anim); }
    void setOnComplete(std::function<void()> onComplete) override { m_onComplete = std::move(onComplete); }
    /// Entrance, logo, girls, then the count and the closing part.
    void startAnimation() override;

    void pushStageSelect(engine::Ref* sender, TouchType type);
    void pushStageNext(engine::Ref* sender, TouchType type) override;
    void pushGacha(engine::Ref* sender, TouchType type) override;
    void pushReward(engine::Ref* sender, TouchType type);
    void pushShare(engine::Ref* sender, TouchType type);
    /// Closes the area-unlock (or event reward) popup; its reward was paid with the clear.
    void pushClose(engine::Ref* sender, TouchType type);
    /// After a rewarded video: tells the player what it brought and shows the new total.
    void onCompleteVideo();
    /// Runs `next` the first time only: one scene change per screen.
    void exitScene(const std::function<void()>& next);

    engine::Node* getOverlayNode() override { return this; }
    engine::Node* getRoot() const { return m_root; }
    engine::Node* getUnlockPopup() const { return m_unlockPopup; }
    const std::vector<engine::Node*>& getGirlSlots() const { return m_girlSlots; }
    float getAreaReward() const { return m_areaReward; }

private:
    void findTexts();
    void initEventIcons();
    engine::Node* getGirlHead();
    void putGirl(engine::Node* slot, size_t k);
    void initUnlockPopup();
    void initEventReward(engine::Node* popAnim);
    void initNativeAd();
    void listenForeground();
    void loadNativeAd();
    void initBadges();
    void playRange(int start, int end, std::function<void()> atEnd);
    void showGirls();
    void startCount();
    void runCount();
    void finishCount(bool showPopup);
    void onClosingEnd(bool showPopup);
    void showUnlockPopup();
    void registerButtons();
    void takePayout();
    bool hasPaidPopup() const;
    void tellSaveFailed();
    engine::Node* rewardNode() const;
    const std::string& unlockPopupLayout() const;
    /// After a video paid: the counter (not on event stages) and the video button.
    void refreshAfterReward();

    HeartShortageFlow m_hearts;
    GameManager* m_game;
    bool m_isEventFinalStage = false;
    bool m_tutorialDone = false;
    bool m_leaving = false;
    engine::Node* m_root = nullptr;
    engine::RefPtr<engine::ActionTimeline> m_timeline;
    std::vector<engine::Node*> m_girlSlots;
    engine::ui::Text* m_stageHeartText = nullptr;
    engine::ui::Text* m_totalHeartText = nullptr;
    float m_areaReward = 0;
    engine::Node* m_unlockPopup = nullptr;
    float m_countDuration = 0.6f;
    bool m_nextPressed = false;
    bool m_countStarted = false;
    bool m_nativeAdReloading = false;
    std::string m_popupLayout = "res/POP_stage_OP.csb";
    std::string m_eventPopupLayout = "res/POP_eve_heart.csb";
    std::string m_promotionLayout = "res/PR.csb";
    std::string m_promotionAnimation = "share_heart_wait";
    PopupShare* m_sharePopup = nullptr;
    engine::RefPtr<engine::Sequence> m_countActions;
    std::function<void()> m_onComplete;
    std::function<void()> m_tutorialAnim;
    std::string m_layoutPath = "res/game_clear.csb";
    // Set at set-up: what the event popup announces.
    RankingLoopReward m_loopReward;
    // The clear this screen shows, as the game scene recorded it.
    int m_serialAtSetUp = 0;
    ClearPayout m_payout;
    float m_countFrom = 0;
    bool m_popupClosed = false;
    bool m_toldSaveFailed = false;
    // The native advert was asked for; it gives way while a popup is open.
    bool m_nativeAdWanted = false;
};
