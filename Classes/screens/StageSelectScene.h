// The stage select: the hub between stages. Pages of sixteen stage cells (locked, open or
// cleared), the event page with the player's rank and prize, the hearts, the chosen character,
// the gacha and heart-video buttons and the event's reward list. While the tutorial is not done
// the scene runs a reduced form in which only stage 1 can be chosen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/PageView.h"
#include "state/GameManager.h"
#include "ui/ButtonLarkAdapter.h"
#include "ui/HeartShortageFlow.h"
#include "ui/TimelinePlayer.h"

class RankingManager;

namespace engine {
class Touch;
class Event;
}  // namespace engine

class StageSelectScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// The stage select on the page `GameManager` names: the event page when its event flag is
    /// set, else the normal page last shown (or the newest cleared stage's, when asked).
    static engine::Scene* createScene();
    /// The stage select on the event page.
    static engine::Scene* createEventScene();
    StageSelectScene();
    bool init() override;

    void initStageButtons();
    void updatePagingButton();
    void pageviewCallBack(engine::Ref* sender, engine::ui::PageView::EventType event);
    void playHoldAnim(bool show);
    void updateRewardButton();
    void onCompleteVideo();
    void initRankingRewardPop();
    void tapEffectCell(engine::Node* cell, bool pressed);
    void exitScene(std::function<void()> next);

    void pushBack(engine::Ref* sender, TouchType type);
    void pushGacha(engine::Ref* sender, TouchType type);
    void pushReward(engine::Ref* sender, TouchType type);
    void pushStageNext(engine::Ref* sender, TouchType type);
    void pushStageBack(engine::Ref* sender, TouchType type);
    void pushEventStage(engine::Ref* sender, TouchType type);
    void pushNormalStage(engine::Ref* sender, TouchType type);
    void pushPlayEvent(engine::Ref* sender, TouchType type);
    void pushRankingReward(engine::Ref* sender, TouchType type);
    void pushCloseRankingReward(engine::Ref* sender, TouchType type);
    void pushStageBegan(engine::Ref* sender, TouchType type);
    void pushStageCanceld(engine::Ref* sender, TouchType type);
    void pushStageEnd(engine::Ref* sender, TouchType type);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void update(float dt) override;

    // What the screen shows, for the tour and the tests.
    engine::Node* getRootNode() const { return m_root; }
    engine::Node* getStagePanel() const { return m_stagePanel; }
    engine::ui::PageView* getPageView() const { return m_pageView; }
    engine::Node* getRankingRewardPop() const { return m_rankingRewardPop; }
    engine::Node* getTutorialOverlay() const { return m_tutorialOverlay; }
    engine::Node* getHandPointer() const { return m_handPointer; }
    int getPageCount() const { return m_pageCount; }
    bool isTutorialForm() const { return m_isTutorialForm; }
    ButtonLarkAdapter<int>& getButtons() { return m_buttons; }

private:
    void markSelectedTab();
    void paintTab(const std::string& path, bool selected);
    void refreshRanking();
    void findNodes();
    void initCharaPanel();
    void updateHeartText();
    void initEventPage();
    void playEntrance();
    void initNormalForm();
    void initTutorialForm();
    void registerButtons();
    void registerCellButton(engine::Node* cell);
    engine::Node* createCell(int stage, float rotation, const engine::Size& pageSize, int row, int column);
    void startTutorialGuide();
    void startHoldingLoop();
    void showLockedPopup(int popType);
    void fillRankingHeadline(engine::Node* row);
    int fillRankingRow(engine::Node* row, int rewardId);
    engine::Node* cellOf(engine::Ref* sender) const;
    int currentPage() const;

    HeartShortageFlow m_hearts;
    ButtonLarkAdapter<int> m_buttons;
    std::vector<std::unique_ptr<ButtonLarkAdapter<int>>> m_cellButtons;
    GameManager* m_game;
    RankingManager* m_ranking;
    engine::Node* m_tutorialOverlay = nullptr;
    int m_pageCount = 1;
    int m_newestUnlockStage = 1;
    engine::Node* m_root = nullptr;
    engine::Node* m_stagePanel = nullptr;
    engine::Node* m_holding = nullptr;
    engine::Node* m_firstStageCell = nullptr;
    engine::Node* m_handPointer = nullptr;
    engine::Node* m_rankingRewardPop = nullptr;
    engine::ui::PageView* m_pageView = nullptr;
    bool m_isTutorialForm = false;
    TimelinePlayer m_rootPlayer;
    TimelinePlayer m_stagePlayer;
    TimelinePlayer m_holdPlayer;
    TimelinePlayer m_tutorialPlayer;
    TimelinePlayer m_tapPlayer;
    TimelinePlayer m_handPlayer;
    TimelinePlayer m_rankPopPlayer;
};
