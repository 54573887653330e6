// The character select: the player's collection as rows of three cells (owned, not yet drawn,
// locked evolution with its grade), a large view of the inspected character, and the ways on:
// choose it as the shooter, the gacha, the heart video, the stage select, the cross-promotion wall.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "state/GameManager.h"
#include "ui/ButtonLarkAdapter.h"
#include "ui/HeartShortageFlow.h"
#include "ui/TimelinePlayer.h"


namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui

class CharaSelectScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static engine::Scene* createScene();
    CharaSelectScene();
    bool init() override;

    engine::ui::Layout* createLayout();
    engine::Node* createCell(int charaId);
    void initCharaButtons();
    void updateChara();
    void tapEffectCell(engine::Node* button, bool pressed);
    /// The leave animation, then the screen `next` makes; when it makes none, this one comes back.
    void exitScene(engine::Scene* (*next)());
    void onCompleteVideo();

    void pushBack(engine::Ref* sender, TouchType type);
    void pushMoorlarkWall(engine::Ref* sender, TouchType type);
    void pushGacha(engine::Ref* sender, TouchType type);
    void pushReward(engine::Ref* sender, TouchType type);
    void pushDecide(engine::Ref* sender, TouchType type);
    void pushCharaBegan(engine::Ref* sender, TouchType type);
    void pushCharaCancel(engine::Ref* sender, TouchType type);
    void pushCharaEnd(engine::Ref* sender, TouchType type);

    // What the screen shows, for the tour and the tests.
    engine::Node* getRootNode() const { return m_root; }
    engine::Node* getListPanel() const { return m_listPanel; }
    engine::Node* getSparkles() const { return m_sparkles; }
    engine::ui::ListView* getListView() const { return m_listView; }
    /// The cell showing `charaId`; null when the list has none.
    engine::Node* getCell(int charaId) const;
    bool isLeaving() const { return m_leaving; }

private:
    void findNodes();
    void registerButtons();
    void fillOwnedCell(engine::Node* cell, const Character& chara, const UserCharacter& mine);
    void registerCellButton(engine::Node* cell);
    void updateRewardButton();

    HeartShortageFlow m_hearts;
    ButtonLarkAdapter<int> m_buttons;
    // One registry per cell: a registry binds one widget per key and every cell is key 0.
    std::vector<std::unique_ptr<ButtonLarkAdapter<int>>> m_cellButtons;
    GameManager* m_game;
    engine::Node* m_root = nullptr;
    engine::Node* m_listPanel = nullptr;
    engine::Node* m_sparkles = nullptr;
    engine::ui::ListView* m_listView = nullptr;
    std::vector<engine::Node*> m_cells;
    bool m_leaving = false;
    TimelinePlayer m_rootPlayer;
    TimelinePlayer m_listPlayer;
    TimelinePlayer m_viewPlayer;
};
