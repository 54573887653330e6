/*
 * Builds the stage select from its layouts and runs it until exitScene gives way to another scene.
 * Nodes are found first, then the heart, event and banner parts are filled, and then comes either
 * the normal form with its buttons or the tutorial form, where one stage cell reacts. Page, event
 * flag and chosen stage are kept in the game manager, not here, so a handler sets them before the
 * next scene is made. The manager's pop-show flag serves as a common lock: while it is set,
 * handlers that lead elsewhere return at once.
 */
#include "screens/StageSelectScene.h"

#include <cmath>
#include <random>

#include "data/TimeUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "screens/ScreenLinks.h"
#include "state/RankingManager.h"
#include "state/SoundManager.h"
#include "ui/PopupLockedStage.h"
#include "ui/RewardButton.h"
#include "ui/SceneNodes.h"

namespace {

// A key names one button within one adapter. Keys used in m_buttons must differ from each other,
// while kKeyCell and kKeyReward repeat, since every cell and video button has an adapter of its
// own.
enum ButtonKey {
    kKeyCell = 0,
    kKeyBack = 3,
    kKeyGacha = 4,
    kKeyStageNext = 7,
    kKeyStageBack = 8,
    kKeyReward = 14,
    kKeyEventStage = 17,
    kKeyNormalStage = 18,
    kKeyClose = 20,
    kKeyPlayEvent = 30,
    kKeyRankingReward = 31,
};

// Equals the 4 rows by 4 columns laid out in initStageButtons. Changing one without the other
// would put stages on a different page than the page arithmetic expects.
constexpr int kStagesPerPage = 16;
// A cell released further than this from where it was pressed was dragged with its page.
constexpr float kTapSlop = 30;
constexpr float kCellPressDrop = 10;
const char* const kCellCsb = "res/stage_list_change.csb";
const char* const kRootCsb = "res/Stage_Selects.csb";
const char* const kStageListCsb = "res/stage_list.csb";
const char* const kHoldingCsb = "res/stage_Holding.csb";
const char* const kTutorialCsb = "res/tutorial.csb";

using SceneNodes::childAt;
using SceneNodes::setText;
using SceneNodes::setVisibleAt;

}  // namespace

engine::Scene* StageSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    StageSelectScene* layer = engine::createWithInit<StageSelectScene>();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

engine::Scene* StageSelectScene::createEventScene() {
    // Set before the scene is made, because init reads the flag to choose the entrance animation,
    // the banner and the selected tab.
    GameManager::sharedGameManager()->setIsEventStage(true);
    return createScene();
}

StageSelectScene::StageSelectScene()
    : m_game(GameManager::sharedGameManager()), m_ranking(RankingManager::getInstance()) {
    m_hearts.attach(this, 0, [this] {
        updateHeartText();
        updateRewardButton();
    });
}

// The order matters. findNodes supplies the panel and players used below, and m_isTutorialForm
// must be known before playEntrance copies it. The tutorial form clears the stage records before
// initStageButtons counts pages, and the page jump comes before the paging controls are drawn.
bool StageSelectScene::init() {
    if (!Layer::init()) return false;
    setName("stage_select");
    refreshRanking();
    m_root = engine::CSLoader::createNode(kRootCsb);
    if (!m_root) return false;
    addChild(m_root, 0);
    findNodes();
    initCharaPanel();
    updateHeartText();
    initEventPage();
    m_isTutorialForm = m_game->getTutorialProgress() != kTutorialDone;
    playEntrance();
    playHoldAnim(!m_game->getIsEventStage());
    updateRewardButton();
    if (m_isTutorialForm)
        initTutorialForm();
    else
        initNormalForm();
    if (m_game->getIsNewestStageShow()) {
        // Stages count from 1 and pages from 0: stage 16 gives 15 / 16 = 0, stage 17 gives 16 / 16
        // = 1. The flag is then cleared, so the jump happens once and later visits keep the
        // player's page.
        m_game->setPageNumber((m_game->getNewestCleardStage() - 1) / kStagesPerPage);
        m_game->setIsNewestStageShow(false);
    }
    initStageButtons();
    updatePagingButton();
    markSelectedTab();
    SoundManager::getInstance()->playBackgroundMusic("bgm_out", true);
    m_game->setScreenName("Stage");
    return true;
}

// Sends the scores, then reads the player's place back into the record of the event.
void StageSelectScene::refreshRanking() {
    int id = m_ranking->getActiveRankingId();
    if (id <= 0) return;
    // The callbacks capture the manager and the id, not this scene: an answer may arrive after the
    // player has moved on, when the scene no longer exists.
    RankingManager* ranking = m_ranking;
    m_ranking->sendRanking([ranking, id] {
        ranking->getRank(id, [id](int rank, const std::string&, int score) {
            GameManager* game = GameManager::sharedGameManager();
            // A player without a record gets a proper one (its score masked), not a blank.
            game->addUserRanking(id);
            UserRanking& record = game->userRankings[id];
            record.rank = rank;
            record.saved = false;
            // The stored score is only ever raised here. If the answer says 300 while 500 is
            // stored, 500 stays.
            if (score > game->getRankingScore(id)) game->setRankingScore(id, score);
        });
    });
}

void StageSelectScene::findNodes() {
    m_rootPlayer.bind(m_root, kRootCsb);
    m_stagePanel = m_root->getChildByName("stagechange");
    // An empty node takes the place of a missing panel, because later code uses m_stagePanel
    // without testing it. m_holding and m_pageView may stay null and are tested where they are
    // used.
    if (!m_stagePanel) {
        m_stagePanel = engine::Node::create();
        m_root->addChild(m_stagePanel);
    }
    m_stagePlayer.bind(m_stagePanel, kStageListCsb);
    m_holding = m_stagePanel->getChildByName("holding");
    m_holdPlayer.bind(m_holding, kHoldingCsb);
    engine::Node* stageBg = m_stagePanel->getChildByName("Stage_BG");
    // Opacity has to cascade at each level, here, on the page view and on each page, for a fade of
    // the background to reach the stage cells.
    if (stageBg) stageBg->setCascadeOpacityEnabled(true);
    m_pageView = dynamic_cast<engine::ui::PageView*>(childAt(stageBg, "PageView_1"));
    if (m_pageView) m_pageView->setCascadeOpacityEnabled(true);
}

void StageSelectScene::initCharaPanel() {
    engine::Node* holder = childAt(m_root, "chara/charachange/CharaChange");
    if (!holder) return;
    // Removes the figure that the layout brings along before the player's current character is put
    // in.
    holder->removeAllChildren();
    engine::Node* chara = engine::CSLoader::createNode(m_game->getCharaCsbPath(m_game->getCurrentCharaId()));
    if (!chara) return;
    chara->setPosition(100, -80);
    chara->setScale(0.35f);
    setVisibleAt(chara, "base/arrowset_02", false);
    setVisibleAt(chara, "base/arrowset_01", false);
    holder->addChild(chara);
}

void StageSelectScene::updateHeartText() {
    auto* text = dynamic_cast<engine::ui::Text*>(childAt(m_root, "stage_btm/FileNode_4/heart_text"));
    if (!text) return;
    text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    text->setString(std::to_string(m_game->getShowHeart()));
}

// Fills the event page even when another tab is shown, since switching tabs only plays an
// animation. With no active event the record is a default one and its texts are shown as they
// come.
void StageSelectScene::initEventPage() {
    engine::Node* page = m_stagePanel->getChildByName("eve_BG_0");
    if (!page) return;
    int id = m_ranking->getActiveRankingId();
    auto found = m_game->getRankings().find(id);
    const Ranking ranking = found == m_game->getRankings().end() ? Ranking() : found->second;
    auto mine = m_game->userRankings.find(id);
    // The score is read through getRankingScore and not from the record, which holds it masked. A
    // player without a record counts as 0.
    int score = mine == m_game->userRankings.end() ? 0 : m_game->getRankingScore(id);
    // A player who has not scored is not placed: the ranking server may still list them first.
    int rank = mine == m_game->userRankings.end() || score <= 0 ? 0 : mine->second.rank;
    setText(page, "event_title", ranking.rankingName);
    setText(page, "rnking_text_01_1/text_center/eve_text_1_1", ranking.text1);
    setText(page, "rnking_text_02_1/text_center/eve_text_1_1", ranking.text2);
    setText(page, "rnking_text_03_1/text_center/eve_text_1_1", ranking.text3);
    // Rank 0 means not placed: the page then shows the word for not taking part instead of a
    // number.
    setText(page, "//ranking_text_01_2", rank > 0 ? std::to_string(rank) : m_game->getWord("nonparticipate"));
    setText(page, "//ranking_text_02_2", std::to_string(score));
    setText(page, "//ranking_text_03_2", m_game->getPresentStringByRank(rank));
    const std::string month = m_game->getWord("monthText"), day = m_game->getWord("dayText");
    auto monthDay = [&month, &day](const std::string& date) {
        return MLUtil::TimeUtil::convertDateToMonthDay(MLUtil::TimeUtil::convertDate(date), month, day);
    };
    setText(page, "eve_text_day", "開催期間:" + monthDay(ranking.start) + "〜" + monthDay(ranking.end));
    // The event page's layout has paging nodes of its own, but the page is not paged, so they are
    // hidden.
    for (const char* name : {"btn_back", "btn_next", "eve_stage_No", "Stage_No_bg_1_0"})
        setVisibleAt(page, name, false);
}

void StageSelectScene::playEntrance() {
    m_rootPlayer.play("stage_in", false);
    bool tutorial = m_isTutorialForm;
    // The guide waits for the end of the panel's entrance. By then init has gone on to build the
    // tutorial overlay, without which startTutorialGuide does nothing.
    m_stagePlayer.play(m_game->getIsEventStage() ? "stage_in_event" : "Stage_in", false, [this, tutorial] {
        if (tutorial) startTutorialGuide();
    });
}

// The touch listener for the character panel and the scene's buttons are set up here alone, so in
// the tutorial form the player can neither leave by them nor change the tab.
void StageSelectScene::initNormalForm() {
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    registerButtons();
    if (!m_game->isEnableEvent()) {
        if (ButtonLark* event = m_buttons.getButtonLark(kKeyEventStage)) event->lock(true);
    }
}

void StageSelectScene::initTutorialForm() {
    // Without records the stage list starts from the beginning. This must come before
    // initStageButtons, which asks for the newest unlocked stage and each stage's record.
    m_game->userStages.clear();
    m_game->setHeart(m_game->getParameterInt("startHeart", 0, 0, 999));
    updateHeartText();
    m_tutorialOverlay = engine::CSLoader::createNode(kTutorialCsb);
    if (!m_tutorialOverlay) return;
    addChild(m_tutorialOverlay);
    setVisibleAt(m_tutorialOverlay, "BG_ClerFailed", false);
    // The overlay's own header belongs to the stage; the stage select has its own.
    setVisibleAt(m_tutorialOverlay, "header", false);
    m_tutorialPlayer.bind(m_tutorialOverlay, kTutorialCsb);
}

void StageSelectScene::registerButtons() {
    m_buttons.bindEnded(kKeyBack, m_root, "//btn_back", this, &StageSelectScene::pushBack);
    m_buttons.bindEnded(kKeyGacha, m_root, "//btn_gacha_s", this, &StageSelectScene::pushGacha);
    m_buttons.bindEnded(kKeyStageNext, m_stagePanel, "//btn_next", this, &StageSelectScene::pushStageNext);
    m_buttons.bindEnded(kKeyStageBack, m_stagePanel, "//btn_back", this, &StageSelectScene::pushStageBack);
    m_buttons.bindEnded(kKeyEventStage, m_stagePanel, "//btn_Change_event", this, &StageSelectScene::pushEventStage);
    m_buttons.bindEnded(kKeyNormalStage, m_stagePanel, "//btn_Change_nomal", this, &StageSelectScene::pushNormalStage);
    m_buttons.bindEnded(kKeyPlayEvent, m_stagePanel, "//btn_play", this, &StageSelectScene::pushPlayEvent);
    m_buttons.bindEnded(kKeyRankingReward, m_stagePanel, "//btn_rd", this, &StageSelectScene::pushRankingReward);
    // Both video buttons play the same video; each is its own registration, so each keeps its handler.
    for (const char* name : {"//btn_reward", "//btn_reward2"}) {
        // Tested first, so that a layout with a single video button does not leave an adapter
        // without a widget.
        if (!m_root->getChildByName(name)) continue;
        // m_cellButtons owns these adapters together with those of the cells. Emptying the list in
        // order to rebuild the cells would destroy the video buttons' adapters too.
        auto& adapter = m_cellButtons.emplace_back(std::make_unique<ButtonLarkAdapter<int>>());
        adapter->addBtnDefaultInfo(kKeyReward, m_root, name);
        adapter->registerBtnFuncEnded(kKeyReward, [this](engine::Ref* s, TouchType t) { pushReward(s, t); });
    }
}

void StageSelectScene::initStageButtons() {
    // The same tilts every time: a fresh generator with its default seed.
    std::mt19937 random(5489u);
    std::uniform_int_distribution<int> tilt(-3, 3);
    m_newestUnlockStage = m_game->getNewestUnlockStage();
    // Rounds up to whole pages: newest stage 16 gives 1 page, 17 gives 2. A value of 0 also gives
    // 1, as -1 / 16 is 0 in integer division, so currentPage has a page to clamp to.
    m_pageCount = (m_newestUnlockStage - 1) / kStagesPerPage + 1;
    if (!m_pageView) return;
    m_pageView->removeAllPages();
    m_firstStageCell = nullptr;
    engine::Size size = m_pageView->getContentSize();
    int stage = 1;
    for (int p = 0; p < m_pageCount; ++p) {
        auto* page = engine::ui::Layout::create();
        page->setContentSize(size);
        page->setCascadeOpacityEnabled(true);
        m_pageView->addPage(page);
        // Rows run from 4 down to 1 because a higher row number means a higher y: stage 1 lands at
        // the top left and stage 16 at the bottom right. The last page is filled up with stages
        // not yet unlocked.
        for (int row = 4; row >= 1; --row) {
            for (int column = 0; column < 4; ++column, ++stage) {
                engine::Node* cell = createCell(stage, static_cast<float>(tilt(random)), size, row, column);
                if (cell) page->addChild(cell);
            }
        }
    }
    setText(m_stagePanel, "Stage_BG/stage_No", std::to_string(currentPage() + 1) + " / " + std::to_string(m_pageCount));
    m_pageView->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType event) { pageviewCallBack(sender, event); });
    // The per-frame update serves the tutorial's hand alone, so the normal form does not schedule
    // it.
    if (m_isTutorialForm && m_firstStageCell) scheduleUpdate();
}

engine::Node* StageSelectScene::createCell(int stage, float rotation, const engine::Size& pageSize, int row,
                                           int column) {
    // A tilted cell is slow for software drawing: it is kept as one picture while it holds still.
    engine::Node* cell = engine::DrawCacheNode::createInPlaceOf(engine::CSLoader::createNode(kCellCsb));
    if (!cell) return nullptr;
    cell->setScale(0.92f);
    // On a page 400 wide and 800 high, column 2 of row 4 lies at x = 10 + 2 * 100 = 210 and y = 4
    // * 200 - 160 = 640.
    cell->setPosition(10 + column * pageSize.width * 0.25f, row * pageSize.height * 0.25f - 160);
    cell->setRotation(rotation);
    if (auto* button = dynamic_cast<engine::ui::Widget*>(cell->getChildByName("btn_S"))) {
        // The tag carries the stage number to pushStageEnd, which has nothing else to tell the
        // cells apart.
        button->setTag(stage);
        // The touch has to reach the page view as well, otherwise a swipe that starts on a cell
        // could not turn the page.
        button->setSwallowTouches(false);
    }
    setText(cell, "Stage_No", std::to_string(stage));
    setText(cell, "Stage_No2", std::to_string(stage));
    // With newest unlocked stage 17, stage 18 is shown as not selectable, as is any stage that has
    // no data. A stage that is open but has no record with an id of 1 or more gets "stage_no"; the
    // rest are cleared.
    const char* state = "stage_clear";
    if (stage > m_newestUnlockStage || !m_game->isExistsStageById(stage))
        state = "stage_NotSelects";
    else if (m_game->getUserStage(stage).id < 1)
        state = "stage_no";
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kCellCsb)) {
        cell->runAction(timeline);
        timeline->play(state, false);
    }
    // In the tutorial only the cell of stage 1 gets handlers, and it is remembered as the target
    // of the hand. The other cells are drawn but do not react.
    if (!m_isTutorialForm)
        registerCellButton(cell);
    else if (stage == 1)
        registerCellButton(cell), m_firstStageCell = cell;
    return cell;
}

// Every cell is key 0 of its own registry: one registry binds one widget per key.
void StageSelectScene::registerCellButton(engine::Node* cell) {
    auto& adapter = m_cellButtons.emplace_back(std::make_unique<ButtonLarkAdapter<int>>());
    if (!adapter->addBtnDefaultInfo(kKeyCell, cell, "//btn_S")) return;
    adapter->registerBtnFuncBegan(kKeyCell, [this](engine::Ref* s, TouchType t) { pushStageBegan(s, t); });
    // A press that is cancelled never reaches pushStageEnd, so this handler has to bring the cell
    // back from its pressed look.
    adapter->registerBtnFuncCanceld(kKeyCell, [this](engine::Ref* s, TouchType t) { pushStageCanceld(s, t); });
    adapter->registerBtnFuncEnded(kKeyCell, [this](engine::Ref* s, TouchType t) { pushStageEnd(s, t); });
}

int StageSelectScene::currentPage() const {
    int page = m_game->getPageNumber();
    // With 3 pages, -1 becomes 0 and 5 becomes 2. This relies on m_pageCount being set, which
    // initStageButtons does first.
    return page < 0 ? 0 : (page >= m_pageCount ? m_pageCount - 1 : page);
}

void StageSelectScene::updatePagingButton() {
    // A page kept from a longer list (the tutorial form clears the records) is not shown as "3 / 1".
    if (m_game->getPageNumber() != currentPage()) m_game->setPageNumber(currentPage());
    int page = m_game->getPageNumber();
    engine::Node* stageBg = m_stagePanel->getChildByName("Stage_BG");
    setText(stageBg, "stage_No", std::to_string(page + 1) + " / " + std::to_string(m_pageCount));
    // On the first of 3 pages only the next arrow shows, on the last only the back arrow, and with
    // a single page neither.
    setVisibleAt(stageBg, "btn_back", page > 0);
    setVisibleAt(stageBg, "btn_next", page + 1 < m_pageCount);
    if (m_pageView) m_pageView->scrollToPage(page);
}

// Keeps the stored page, label and arrows in step with the page view. The arrow handlers do not
// refresh label and arrows themselves; they leave that to this callback.
void StageSelectScene::pageviewCallBack(engine::Ref*, engine::ui::PageView::EventType event) {
    if (event != engine::ui::PageView::EventType::TURNING || !m_pageView) return;
    m_game->setPageNumber(m_pageView->getCurrentPageIndex());
    updatePagingButton();
}

void StageSelectScene::pushStageNext(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow() || !m_pageView) return;
    int index = m_pageView->getCurrentPageIndex();
    if (index >= m_pageCount - 1) return;
    m_pageView->scrollToPage(index + 1);
    // Stores the page that the view reports after the scroll call, not the one asked for.
    m_game->setPageNumber(m_pageView->getCurrentPageIndex());
}

void StageSelectScene::pushStageBack(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow() || !m_pageView) return;
    int index = m_pageView->getCurrentPageIndex();
    if (index <= 0) return;
    m_pageView->scrollToPage(index - 1);
    m_game->setPageNumber(m_pageView->getCurrentPageIndex());
}

engine::Node* StageSelectScene::cellOf(engine::Ref* sender) const {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Relies on the button being a direct child of its cell, as createCell finds it by plain name.
    return button ? button->getParent() : nullptr;
}

void StageSelectScene::tapEffectCell(engine::Node* cell, bool pressed) {
    if (!cell) return;
    for (const char* name : {"Stage_list_01_1", "Stage_list_01_2", "Stage_list_clear", "Stage_list_line_3"}) {
        if (engine::Node* sprite = cell->getChildByName(name)) sprite->setOpacity(pressed ? 128 : 255);
    }
    // The move is relative, so every press needs exactly one release or cancel: 640 goes to 630
    // and back to 640. An unpaired call would leave the cell displaced by 10.
    cell->setPositionY(cell->getPositionY() + (pressed ? -kCellPressDrop : kCellPressDrop));
}

void StageSelectScene::pushStageBegan(engine::Ref* sender, TouchType) {
    tapEffectCell(cellOf(sender), true);
}

void StageSelectScene::pushStageCanceld(engine::Ref* sender, TouchType) {
    tapEffectCell(cellOf(sender), false);
}

void StageSelectScene::pushStageEnd(engine::Ref* sender, TouchType) {
    // The pressed look is undone before any of the returns below, or a refused press would leave
    // the cell dim and lowered.
    tapEffectCell(cellOf(sender), false);
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button || m_game->getIsPopShow()) return;
    int stage = button->getTag();
    if (stage > m_newestUnlockStage) return showLockedPopup(0);
    // A press and release 40 units apart was a swipe and starts nothing, while 10 apart counts as
    // a tap.
    if (button->getTouchBeganPosition().distance(button->getTouchEndPosition()) > kTapSlop) return;
    if (!m_game->isExistsStageById(stage)) return showLockedPopup(1);
    // Cleared before exitScene, which picks the leaving animation by this flag, and before the
    // game scene is made for the chosen stage.
    m_game->setIsEventStage(false);
    m_game->setStageNumber(stage);
    exitScene([] { ScreenLinks::showGame(); });
}

// The change of scene hangs on the stage panel's timeline, which receives `next`; the root and the
// tutorial overlay merely play along. While a popup is open nothing happens, so callers need no
// test of their own for that.
void StageSelectScene::exitScene(std::function<void()> next) {
    if (!next || m_game->getIsPopShow()) return;
    playHoldAnim(false);
    bool event = m_game->getIsEventStage();
    m_stagePlayer.playPast(event ? "Stage_out_eve" : "Stage_out", 1, std::move(next));
    m_rootPlayer.play("stage_out", false);
    if (m_tutorialOverlay) m_tutorialPlayer.play("out", false);
    if (m_handPointer) m_handPointer->setVisible(false);
}

void StageSelectScene::pushBack(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    exitScene([] { ScreenLinks::showTitle(); });
}

void StageSelectScene::pushPlayEvent(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_game->setIsEventStage(true);
    // Goes to the game directly, without the leaving animations that exitScene would play.
    ScreenLinks::showGame();
}

void StageSelectScene::pushEventStage(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow() || m_game->getIsEventStage()) return;
    // Ends the endless wiggle begun by startHoldingLoop, which would otherwise keep playing over
    // the banner's way out.
    if (m_holding) m_holding->stopAllActions();
    m_holdPlayer.play("holding_out", false);
    m_stagePanel->stopAllActions();
    m_stagePlayer.play("event_in", false);
    m_game->setIsEventStage(true);
    markSelectedTab();
}

void StageSelectScene::pushNormalStage(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow() || !m_game->getIsEventStage()) return;
    m_stagePanel->stopAllActions();
    // The banner comes back only after the normal page is in. By then the event flag set below is
    // already false.
    m_stagePlayer.play("nomal_in", false, [this] { playHoldAnim(true); });
    m_game->setIsEventStage(false);
    markSelectedTab();
}

// The page shown has the pink tab, as a pressed-in choice; the stage tab is live only from the
// event page (the event tab locks itself when no event runs).
void StageSelectScene::markSelectedTab() {
    bool event = m_game->getIsEventStage();
    paintTab("nomal/btn_Change_nomal", !event);
    paintTab("event/btn_Change_event", event);
    if (auto* normal = dynamic_cast<engine::ui::Widget*>(childAt(m_stagePanel, "nomal/btn_Change_nomal")))
        normal->setEnabled(event);
}

void StageSelectScene::paintTab(const std::string& path, bool selected) {
    auto* tab = dynamic_cast<engine::ui::Button*>(childAt(m_stagePanel, path));
    if (!tab) return;
    std::string base = selected ? "res/images/btn_main" : "res/images/btn_sub";
    // Selected, the tab looks the same whatever its state: it is where the player already is.
    std::string normal = base + "_normal.png";
    tab->loadTextures(normal, selected ? normal : base + "_pressed.png", selected ? normal : base + "_disabled.png");
    tab->setTitleColor(selected ? engine::Color3B(255, 255, 255) : engine::Color3B(0x6B, 0x3E, 0x2E));
}

bool StageSelectScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_game->getIsPopShow()) return false;
    engine::Node* panel = childAt(m_root, "chara/charachange/Stage_CharaChange_BG_2");
    if (!panel || !panel->getParent() || !touch) return false;
    // A bounding box is given in the parent's coordinates, so the touch is converted to the
    // parent's space and not to the panel's own.
    engine::Vec2 local = panel->getParent()->convertToNodeSpace(touch->getLocation());
    return panel->getBoundingBox().containsPoint(local);
}

void StageSelectScene::onTouchEnded(engine::Touch*, engine::Event*) {
    // Tested again on release, because a popup may have opened since the touch began.
    if (m_game->getIsPopShow()) return;
    SoundManager::getInstance()->playSE("se_tap");
    exitScene([] { ScreenLinks::showCharaSelect(); });
}

void StageSelectScene::pushGacha(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    // When the gacha is not available, the hearts helper shows the shortage and the scene stays.
    if (!m_game->isEnableGacha()) return m_hearts.showShortage();
    exitScene([] { ScreenLinks::showGacha(); });
}

void StageSelectScene::pushReward(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_hearts.playVideo();
}

void StageSelectScene::onCompleteVideo() { m_hearts.onRewarded(); }

void StageSelectScene::updateRewardButton() {
    engine::Node* node = childAt(m_root, "stage_btm/FileNode_4/reward_node");
    RewardButton::init(node, true);
}

// Without a running event the banner is hidden whatever is asked. Showing plays the entrance and
// then starts the wiggle loop. Hiding plays the way out on the normal page, but on the event page
// it takes the banner away at once.
void StageSelectScene::playHoldAnim(bool show) {
    if (!m_holding) return;
    if (!m_game->isEnableEvent()) return m_holding->setVisible(false);
    if (show) {
        m_holding->setVisible(true);
        m_holdPlayer.play("holding_in", false, [this] { startHoldingLoop(); });
        return;
    }
    if (m_game->getIsEventStage()) return m_holding->setVisible(false);
    m_holding->stopAllActions();
    m_holdPlayer.play("holding_out", false);
}

// The banner wiggles now and then: three pauses of 2 to 5 s, the same every time.
void StageSelectScene::startHoldingLoop() {
    std::mt19937 random(5489u);
    std::uniform_int_distribution<int> pause(2, 5);
    float d1 = static_cast<float>(pause(random)), d2 = static_cast<float>(pause(random)),
          d3 = static_cast<float>(pause(random));
    // Makes a new action on each call, so the three places in the sequence do not share one. A
    // full round pauses between 6 and 15 seconds in total.
    auto wiggle = [this] { return engine::CallFunc::create([this] { m_holdPlayer.play("holding_random", false); }); };
    auto* round = engine::Sequence::create(engine::DelayTime::create(d1), wiggle(), engine::DelayTime::create(d2),
                                           wiggle(), engine::DelayTime::create(d3), wiggle());
    m_holding->runAction(engine::RepeatForever::create(round));
}

void StageSelectScene::startTutorialGuide() {
    if (m_game->getTutorialProgress() == kTutorialDone || !m_tutorialOverlay) return;
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(m_tutorialOverlay, "Node_10/Text")))
        text->setString(m_game->getWord("tutorial1"));
    m_tutorialPlayer.play("in", false);
    // The tap mark's own timeline runs on the overlay, which has a "tap" node of the same shape.
    m_tapPlayer.bind(m_tutorialOverlay, "res/tap.csb");
    m_tapPlayer.play("wait", true);
    m_handPointer = engine::CSLoader::createNode("res/hand.csb");
    if (!m_handPointer) return;
    m_handPlayer.bind(m_handPointer, "res/hand.csb");
    m_handPlayer.play("touch", true);
    // Turning one axis by half a turn mirrors the hand instead of rotating it.
    m_handPointer->setRotationSkewY(180);
    addChild(m_handPointer);
    // Places the hand at once; otherwise it would stand at its default position until the next
    // frame.
    update(0);
}

void StageSelectScene::update(float) {
    if (!m_handPointer || !m_firstStageCell) return;
    engine::Node* parent = m_firstStageCell->getParent();
    if (!parent) return;
    // The cell sits inside the page view and the hand on this layer, so the position goes through
    // world space. Done every frame, this keeps the hand on the cell while the page moves. For a
    // cell of 100 by 80 the hand is set 100 right and 40 up from the cell's position.
    engine::Vec2 anchor = parent->convertToWorldSpace(m_firstStageCell->getPosition());
    engine::Size size = m_firstStageCell->getContentSize();
    m_handPointer->setPosition(convertToNodeSpace(anchor) + engine::Vec2(size.width, size.height * 0.5f));
}

// pushStageEnd passes 0 for a stage beyond the newest unlocked one and 1 for an unlocked stage
// that has no data.
void StageSelectScene::showLockedPopup(int popType) {
    PopupLockedStage* popup = PopupLockedStage::create();
    if (!popup) return;
    popup->setName("popup_locked_stage");
    addChild(popup);
    popup->show(popType);
}
