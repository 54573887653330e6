// The overlay shown when a stage is lost: the obstacle that stopped the player says one of its
// lines, and the player may retry from scratch, go back, or continue for hearts, keeping the
// girls already hit. The continue question tells the player when hearts are short.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "ui/ButtonLarkAdapter.h"

namespace engine {
class ActionTimeline;
}
class GameManager;
class ObstacleInfo;
class PopupShare;

class FailedScreen : public engine::Node, public ButtonLarkAdapter<int> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    using ContinueAction = std::function<void(FailedScreen*)>;

    static FailedScreen* create();
    FailedScreen();
    ~FailedScreen() override;
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    /// What a paid continue does (the game scene rebuilds the stage keeping the girls hit).
    void setOnContinueCallback(ContinueAction action) { m_onContinue = std::move(action); }
    /// Leaves through `next`; nothing when it is empty.
    void exitScene(const std::function<void()>& next);
    /// The failed screen's rectangle advert in place of the bottom banner (2), or none (0).
    void showRectangle(bool show);

    void pushStageSelect(engine::Ref* sender, TouchType type);
    void pushRetry(engine::Ref* sender, TouchType type);
    void pushHeart(engine::Ref* sender, TouchType type);
    void pushClose(engine::Ref* sender, TouchType type);
    void pushCancel(engine::Ref* sender, TouchType type);
    void pushOK(engine::Ref* sender, TouchType type);
    void pushReward(engine::Ref* sender, TouchType type);
    void pushScreenShot(engine::Ref* sender, TouchType type);

    engine::Node* getRoot() const { return m_root; }
    /// The player holds at least the continue cost.
    bool hasHeartsToContinue() const;

private:
    ObstacleInfo failedObstacle() const;
    void addObstacle(const ObstacleInfo& info);
    static void colourFigure(engine::Node* obstacle, const ObstacleInfo& info, int colour);
    void initTexts();
    void setText(const std::string& path, const std::string& text);
    void leaveRectangle();
    void initBadges();
    void initPopupTimeline();
    void playAnimation(const std::string& name, std::function<void()> atEnd);
    static void playOn(engine::ActionTimeline* timeline, const std::string& name, std::function<void()> atEnd);
    void registerButtons(std::initializer_list<int> keys);

    GameManager* m_game;
    ContinueAction m_onContinue;
    engine::Node* m_root = nullptr;
    PopupShare* m_sharePopup = nullptr;
    engine::RefPtr<engine::ActionTimeline> m_timeline;
    engine::RefPtr<engine::ActionTimeline> m_popTimeline;
    std::string m_layoutPath = "res/game_failed.csb";
    bool m_rectangleWanted = true;
    bool m_rectangleShown = false;
    bool m_continueOpen = false;
};
