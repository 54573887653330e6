/*
 * Builds and runs the screen where the player looks through the characters and picks one to play
 * with. init finds the layout's nodes, shows the current character large, binds the buttons and
 * fills the list, so findNodes has to come before the rest. A tap on an owned cell changes the
 * view character in GameManager and redraws the large picture; the current character changes when
 * the decide button is pressed. The tag of a cell's button holds the character id, which ties
 * touches and lookups to the records. Back, gacha and decide leave through exitScene, which allows
 * one departure at a time.
 */
#include "screens/CharaSelectScene.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "native/CommonNativeBridge.h"
#include "screens/ScreenLinks.h"
#include "state/SoundManager.h"
#include "ui/HouseWall.h"
#include "ui/RewardButton.h"
#include "ui/SceneNodes.h"

using SceneNodes::childAt;
using SceneNodes::setText;
using SceneNodes::setVisibleAt;

namespace {

enum ButtonKey { kKeyCell = 0, kKeyBack = 3, kKeyGacha = 4, kKeyDecide = 6, kKeyWall = 10, kKeyReward = 14 };

const char* const kRootCsb = "res/Chara_seledts.csb";
const char* const kListCsb = "res/chara_list.csb";
const char* const kCellCsb = "res/chara_list_change.csb";
const char* const kArrowCsb = "res/chara_list_arrow.csb";
const char* const kBadgeSheet = "res/images_StageCharaTitle/chara_material.plist";
constexpr float kRowHeight = 215;
// Caps the list at 99 rows of three, which is 297 characters.
constexpr int kMaxRows = 99;
// A cell released further than this from where it was pressed was dragged with the list.
constexpr float kTapSlop = 30;
constexpr float kCellPressDrop = 10;
// Three cells centred in a row, the gaps between them wide enough for the evolution arrow.
constexpr float kCellWidth = 250;
constexpr float kCellGap = 40;

// Reads never add records: a character without a row reads as empty.
Character characterOf(int id) {
    const auto& all = GameManager::sharedGameManager()->getCharacters();
    auto found = all.find(id);
    return found == all.end() ? Character() : found->second;
}

// A copy comes back, so changes to it do not reach the stored record; pushCharaEnd goes to the map
// itself to clear the new mark.
UserCharacter recordOf(int id) {
    const auto& all = GameManager::sharedGameManager()->userCharacters;
    auto found = all.find(id);
    return found == all.end() ? UserCharacter() : found->second;
}


}  // namespace

engine::Scene* CharaSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    CharaSelectScene* layer = engine::createWithInit<CharaSelectScene>();
    // When the layer cannot be made, the scene is returned empty.
    if (scene && layer) scene->addChild(layer);
    return scene;
}

CharaSelectScene::CharaSelectScene() : m_game(GameManager::sharedGameManager()) {
    m_hearts.attach(this, 0, [this] { updateRewardButton(); });
}

bool CharaSelectScene::init() {
    if (!Layer::init()) return false;
    setName("chara_select");
    m_root = engine::CSLoader::createNode(kRootCsb);
    if (!m_root) return false;
    findNodes();
    // The view starts at the character in use, so one that was looked at earlier and not chosen is
    // forgotten. updateChara reads this value, so it must be set first.
    m_game->setViewCharaId(m_game->getCurrentCharaId());
    updateChara();
    m_rootPlayer.play("charaselects_in", false);
    addChild(m_root);
    updateRewardButton();
    m_listPlayer.play("charalist_in", false);
    registerButtons();
    initCharaButtons();
    SoundManager::getInstance()->playBackgroundMusic("bgm_out", true);
    m_game->setScreenName("Chara");
    return true;
}

void CharaSelectScene::findNodes() {
    m_root->setCascadeOpacityEnabled(true);
    m_rootPlayer.bind(m_root, kRootCsb);
    engine::Node* list = m_root->getChildByName("FileNode_2");
    m_listPlayer.bind(list, kListCsb);
    m_listPanel = childAt(list, "BG_chara_list01");
    if (!m_listPanel) {
        // An empty panel takes the place of a missing one, because the lines below and
        // createLayout call it without a null check.
        m_listPanel = engine::Node::create();
        m_root->addChild(m_listPanel);
    }
    m_listPanel->setCascadeOpacityEnabled(true);
    m_sparkles = m_listPanel->getChildByName("Particle_kirakira_2");
    if (m_sparkles) m_sparkles->setVisible(false);
    m_listView = dynamic_cast<engine::ui::ListView*>(childAt(m_listPanel, "//ListView_chara"));
}

void CharaSelectScene::registerButtons() {
    m_buttons.bindEnded(kKeyBack, m_root, "//btn_back", this, &CharaSelectScene::pushBack);
    m_buttons.bindEnded(kKeyWall, m_root, "//moorlark", this, &CharaSelectScene::pushMoorlarkWall);
    m_buttons.bindEnded(kKeyGacha, m_root, "//btn_gacha", this, &CharaSelectScene::pushGacha);
    m_buttons.bindEnded(kKeyReward, m_root, "//btn_reward", this, &CharaSelectScene::pushReward);
    m_buttons.bindEnded(kKeyDecide, m_listPanel, "//btn_chatachange", this, &CharaSelectScene::pushDecide);
}

engine::ui::Layout* CharaSelectScene::createLayout() {
    auto* row = engine::ui::Layout::create();
    if (!row) return nullptr;
    float width = m_listView ? m_listView->getContentSize().width : m_listPanel->getContentSize().width;
    row->setContentSize({width, kRowHeight});
    row->setCascadeOpacityEnabled(true);
    row->setSwallowTouches(false);
    if (m_listView) m_listView->pushBackCustomItem(row);
    return row;
}

void CharaSelectScene::initCharaButtons() {
    // The same tilts every time: a fresh generator with its default seed.
    std::mt19937 random(5489u);
    std::uniform_int_distribution<int> tilt(-3, 3);
    int id = 1;
    // Ids are expected to run from 1 without gaps: the first missing one ends the list. Checking
    // before the row is made avoids an empty last row; with 6 characters the third pass finds no
    // id 7 and stops.
    for (int r = 0; r < kMaxRows && m_game->getCharacters().count(id); ++r) {
        engine::ui::Layout* row = createLayout();
        if (!row) return;
        // Centres the three cells, which take 3 * 250 + 2 * 40 = 830. In a row 900 wide, left is
        // 35 and the cells start at 35, 325 and 615.
        float left = (row->getContentSize().width - (3 * kCellWidth + 2 * kCellGap)) / 2;
        for (int j = 0; j < 3; ++j, ++id) {
            auto found = m_game->getCharacters().find(id);
            if (found == m_game->getCharacters().end()) return;
            engine::Node* cell = createCell(id);
            float x = left + j * (kCellWidth + kCellGap), y = 0;
            // A cell that fails to load leaves its place empty; the id still moves on, so the
            // later characters keep their columns.
            if (!cell) continue;
            cell->setPosition(x, y);
            cell->setRotation(static_cast<float>(tilt(random)));
            row->addChild(cell);
            // An unlockNum above 0 marks an evolution. Its arrow goes 20 to the left of the cell,
            // in the middle of the gap: a cell at 325 puts it at x 305, and at height 107.5 - 25 =
            // 82.5.
            if (found->second.unlockNum <= 0) continue;
            // The marker that leads from the base character to its evolution.
            if (engine::Node* arrow = engine::CSLoader::createNode(kArrowCsb)) {
                arrow->setPosition(x - 20, y + kRowHeight * 0.5f - 25);
                row->addChild(arrow);
            }
        }
    }
}

engine::Node* CharaSelectScene::createCell(int charaId) {
    engine::Node* cell = engine::CSLoader::createNode(kCellCsb);
    if (!cell) return nullptr;
    cell->setCascadeOpacityEnabled(true);
    // A cell starts with the shadow picture; for an owned character fillOwnedCell then clears this
    // panel and puts the figure in.
    setVisibleAt(cell, "Panel_2/chara_color", false);
    setVisibleAt(cell, "Panel_2/chara_shadow", true);
    cell->setScale(0.92f);
    if (auto* button = dynamic_cast<engine::ui::Widget*>(cell->getChildByName("btn_C"))) {
        // The id in the tag is how getCell and pushCharaEnd find the character behind a button.
        button->setTag(charaId);
        button->setSwallowTouches(false);
    }
    const Character chara = characterOf(charaId);
    const UserCharacter mine = recordOf(charaId);
    std::string state = "chara_get";
    if (mine.count < 1) {
        // The state names the cell's animation: an unowned character without a material gets
        // chara_notget, one with a material gets chara_lock plus its grade, such as chara_lock2
        // for an unlockNum of 2.
        state = chara.materialId < 1 ? "chara_notget" : "chara_lock" + std::to_string(chara.unlockNum);
        if (chara.materialId >= 1) setText(cell, "//chara_text2", SceneNodes::twoDigits(chara.materialCount));
        setVisibleAt(cell, "//new", false);
    } else {
        fillOwnedCell(cell, chara, mine);
    }
    registerCellButton(cell);
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kCellCsb)) {
        cell->runAction(timeline);
        timeline->play(state, false);
    }
    m_cells.push_back(cell);
    return cell;
}

void CharaSelectScene::fillOwnedCell(engine::Node* cell, const Character& chara, const UserCharacter& mine) {
    if (engine::Node* panel = childAt(cell, "Panel_2")) {
        panel->removeAllChildren();
        if (engine::Node* figure = engine::CSLoader::createNode(m_game->getCharaCsbPath(chara.id))) {
            // A base stands left of its "×02" count; an evolution shows none and stands in the middle.
            figure->setPosition(chara.unlockNum > 0 ? 140 : 96, -80);
            figure->setScale(0.35f);
            setVisibleAt(figure, "base/arrowset_02", false);
            setVisibleAt(figure, "base/arrowset_01", false);
            panel->addChild(figure);
        }
    }
    setText(cell, "//chara_text1", SceneNodes::twoDigits(mine.count));
    setVisibleAt(cell, "//new", mine.isNew);
    if (chara.unlockNum <= 0) return;
    // Evolutions show their grade instead of a count.
    setText(cell, "//chara_text1", "");
    setText(cell, "//chara_text1_0", "");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kBadgeSheet);
    if (auto* badge = dynamic_cast<engine::Sprite*>(childAt(cell, "//chara_N_5"))) {
        // Grade 1 gives chara_Lock_R.png, grade 2 and up give chara_Lock_SR.png.
        badge->setSpriteFrame(std::string("images_StageCharaTitle/chara_Lock_") + (chara.unlockNum > 1 ? "SR" : "R") + ".png");
    }
}

void CharaSelectScene::registerCellButton(engine::Node* cell) {
    // Holding the adapters through unique_ptr keeps them at their addresses when the vector grows.
    // The callbacks capture the screen and not this reference, which is good only until the next
    // emplace_back.
    auto& adapter = m_cellButtons.emplace_back(std::make_unique<ButtonLarkAdapter<int>>());
    if (!adapter->addBtnDefaultInfo(kKeyCell, cell, "//btn_C")) return;
    adapter->registerBtnFuncBegan(kKeyCell, [this](engine::Ref* s, TouchType t) { pushCharaBegan(s, t); });
    adapter->registerBtnFuncCanceld(kKeyCell, [this](engine::Ref* s, TouchType t) { pushCharaCancel(s, t); });
    adapter->registerBtnFuncEnded(kKeyCell, [this](engine::Ref* s, TouchType t) { pushCharaEnd(s, t); });
}

// Walks the cells and compares the button tags with the id; a cell whose layout lacks btn_C is
// passed over.
engine::Node* CharaSelectScene::getCell(int charaId) const {
    for (engine::Node* cell : m_cells) {
        auto* button = dynamic_cast<engine::ui::Widget*>(cell->getChildByName("btn_C"));
        if (button && button->getTag() == charaId) return cell;
    }
    return nullptr;
}

void CharaSelectScene::updateChara() {
    // A view id below 1 falls back to character 1.
    int view = m_game->getViewCharaId() < 1 ? 1 : m_game->getViewCharaId();
    const Character chara = characterOf(view);
    if (engine::Node* holder = childAt(m_listPanel, "//chara")) {
        holder->removeAllChildren();
        if (engine::Node* figure = engine::CSLoader::createNode(m_game->getCharaCsbPath(view))) {
            figure->setPosition(260, 0);
            figure->setScale(0.7f);
            holder->addChild(figure);
            // The player is bound anew each time, because the figure it drove before was just
            // removed from the holder.
            m_viewPlayer.bind(figure, m_game->getCharaCsbPath(view));
            m_viewPlayer.play("chara_wait", true);
        }
    }
    setText(m_listPanel, "//main_name", chara.name);
    setText(m_listPanel, "//sub_neme", chara.feel);
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(m_listPanel, "//sub_text"))) {
        text->ignoreContentAdaptWithSize(false);
        text->setString(chara.description);
    }
    // Grade 0 takes background 01, grade 1 takes 02 and grade 2 takes 03.
    SceneNodes::setPicture(m_root, "FileNode_2/BG_chara_list01",
                           "res/images/BG_chara_list" + SceneNodes::twoDigits(chara.unlockNum + 1) + ".png");
    if (m_sparkles) m_sparkles->setVisible(chara.unlockNum > 1);
}

void CharaSelectScene::tapEffectCell(engine::Node* button, bool pressed) {
    engine::Node* cell = button ? button->getParent() : nullptr;
    if (!cell) return;
    for (const char* name : {"chara_SR_4", "chara_R_3", "chara_N_5"}) {
        if (engine::Node* badge = childAt(cell, std::string("//") + name)) badge->setOpacity(pressed ? 128 : 255);
    }
    // The move is relative, so a press must be followed by exactly one release call. A cell at y 0
    // goes to -10 and back to 0; a second release would leave it at 10.
    cell->setPositionY(cell->getPositionY() + (pressed ? -kCellPressDrop : kCellPressDrop));
}

void CharaSelectScene::pushCharaBegan(engine::Ref* sender, TouchType) {
    tapEffectCell(dynamic_cast<engine::Node*>(sender), true);
}

void CharaSelectScene::pushCharaCancel(engine::Ref* sender, TouchType) {
    tapEffectCell(dynamic_cast<engine::Node*>(sender), false);
}

void CharaSelectScene::pushCharaEnd(engine::Ref* sender, TouchType) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    // Undone before the checks, so a cell that was dragged or is not owned does not stay sunk.
    tapEffectCell(button, false);
    if (!button) return;
    // A release exactly 30 away still counts as a tap.
    if (button->getTouchBeganPosition().distance(button->getTouchEndPosition()) > kTapSlop) {
        engine::log("****slide!");
        return;
    }
    int id = button->getTag();
    auto mine = m_game->userCharacters.find(id);
    if (mine == m_game->userCharacters.end() || mine->second.count <= 0) {
        engine::log("****no chara!");
        return;
    }
    if (mine->second.isNew) {
        // The iterator points at the stored record, so the mark stays cleared after this screen
        // and its cell are gone.
        mine->second.isNew = false;
        mine->second.saved = false;
        setVisibleAt(button->getParent(), "//new", false);
    }
    m_game->setViewCharaId(id);
    updateChara();
}

void CharaSelectScene::pushDecide(engine::Ref*, TouchType) {
    int view = m_game->getViewCharaId();
    // This is the point where the viewed character becomes the current one; leaving through
    // pushBack skips it.
    m_game->setCurrentCharaId(view);
    NativeExt::CommonNativeBridge::sendEvent("CharaSelect", characterOf(view).name, "", 1);
    exitScene(ScreenLinks::createStageSelect);
}

void CharaSelectScene::exitScene(engine::Scene* (*next)()) {
    // m_leaving turns away a second button press while the leave animation runs.
    if (m_leaving || !next) return;
    m_leaving = true;
    if (m_sparkles) m_sparkles->setVisible(false);
    m_rootPlayer.play("charaselects_out", false);
    m_listPlayer.playPast("charalist_out", 1, [this, next] {
        // The next scene is built here, after the animation, which is why exitScene takes a
        // function and not a finished scene. On success m_leaving stays set, so no further exit
        // can begin.
        if (ScreenLinks::go(next())) return;
        // The next screen cannot open (it said why): this one comes back, usable.
        m_leaving = false;
        if (m_sparkles) m_sparkles->setVisible(true);
        m_rootPlayer.play("charaselects_in", false);
        m_listPlayer.play("charalist_in", false);
    });
}

void CharaSelectScene::pushBack(engine::Ref*, TouchType) {
    exitScene(ScreenLinks::createStageSelect);
}

void CharaSelectScene::pushGacha(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    if (!m_game->isEnableGacha()) return m_hearts.showShortage();
    exitScene(ScreenLinks::createGacha);
}

void CharaSelectScene::pushReward(engine::Ref*, TouchType) { m_hearts.playVideo(); }

void CharaSelectScene::pushMoorlarkWall(engine::Ref*, TouchType) {
    // The wall itself stays shut while a popup is open.
    MoorLark::HouseWall::open(this);
}

// Hands the end of the video to the same flow that pushReward started it with.
void CharaSelectScene::onCompleteVideo() { m_hearts.onRewarded(); }

void CharaSelectScene::updateRewardButton() {
    RewardButton::init(childAt(m_root, "clear_AllBtm/reward_node"), false);
}
