// The overlay shown when the last girl of a stage is hit: the clear animation with the stage's
// girls, then the hearts earned counted up into the player's total (the event score on event
// stages), then the buttons. On a normal stage every step of the count writes the shown total
// into the player's hearts, so the count is how a stage's reward is paid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ButtonLarkAdapter.h"
#include "core/Node.h"

namespace engine {
class ActionTimeline;
class Sequence;
namespace ui {
class Text;
}
}  // namespace engine

class GameManager;

class ClearScreen : public engine::Node, public ButtonLarkAdapter<int> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static ClearScreen* create();
    ClearScreen();
    ~ClearScreen() override;
    bool init() override;

    virtual bool getIsEventFinalStage() const { return m_isEventFinalStage; }
    virtual void setIsEventFinalStage(bool value) { m_isEventFinalStage = value; }

    /// Puts the heads of the stage's first `count` girls into the girl slots.
    void initGirlAnim(int count);
    /// Prepares the count from `totalBefore` up by `gain` in ten steps; run by startAnimation.
    void initCountAnim(float gain, float totalBefore);
    void updateStageHeart(int n);
    /// Shows n (at most 999); on a normal stage also writes it into the player's hearts.
    virtual void updateTotalHeart(int n);
    void initUIforTutorial(int progress);
    /// What the tutorial's pointer aims at on this screen.
    engine::Node* getNextButton(int progress);
    void setTutorialAnim(std::function<void()> anim) { m_tutorialAnim = std::move(anim); }
    void setOnComplete(std::function<void()> onComplete) { m_onComplete = std::move(onComplete); }
    /// Entrance, logo, girls, then the count and the closing part.
    void startAnimation();

    void pushStageSelect(engine::Ref* sender, TouchType type);
    void pushStageNext(engine::Ref* sender, TouchType type);
    void pushGacha(engine::Ref* sender, TouchType type);
    /// Runs `next` the first time only: one scene change per screen.
    void exitScene(std::function<void()> next);

    engine::Node* getRoot() const { return m_root; }
    const std::vector<engine::Node*>& getGirlSlots() const { return m_girlSlots; }

private:
    void findTexts();
    void initEventIcons();
    engine::Node* getGirlHead();
    void putGirl(engine::Node* slot, size_t k);
    void playRange(int start, int end, std::function<void()> atEnd);
    void showGirls();
    void startCount();
    void finishCount();
    void onClosingEnd();
    void registerButtons();
    void advanceEventProgress();

    GameManager* m_game;
    bool m_isEventFinalStage = false;
    bool m_tutorialDone = false;
    bool m_leaving = false;
    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    std::vector<engine::Node*> m_girlSlots;
    engine::ui::Text* m_stageHeartText = nullptr;
    engine::ui::Text* m_totalHeartText = nullptr;
    float m_countDuration = 0.6f;
    bool m_nextPressed = false;
    bool m_countStarted = false;
    engine::Sequence* m_countActions = nullptr;
    std::function<void()> m_onComplete;
    std::function<void()> m_tutorialAnim;
    std::string m_layoutPath = "res/game_clear.csb";
};
