#include "screens/FailedScreen.h"

#include <map>

#include "data/ObstacleInfo.h"
#include "data/StringUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "gameplay/Obstacle.h"
#include "native/AdNativeBridge.h"
#include "screens/ScreenLinks.h"
#include "state/GameManager.h"
#include "state/ShareUtil.h"
#include "state/SoundManager.h"
#include "ui/LayoutAnim.h"
#include "ui/NativeBannerLauncher.h"
#include "ui/PopupShare.h"
#include "ui/SceneNodes.h"

namespace {

using SceneNodes::childAt;

enum ButtonKey { kKeyCamera = 16, kKeyReturn = 3, kKeyReward = 14, kKeyRetry = 12, kKeyHeart = 19, kKeyClose = 20, kKeyCancel = 22, kKeyOK = 23 };

constexpr float kContinueDelay = 0.4f;
constexpr int kPopupZ = 10;
constexpr int kShareModeGame = 1;

bool hasPlainNames(const ObstacleInfo& info) {
    bool plain = MLUtil::StringUtil::isPlainName(info.csbName) && MLUtil::StringUtil::isPlainName(info.imageName) &&
                 MLUtil::StringUtil::isPlainName(info.plistName);
    for (const std::string& serif : info.serifs) plain = plain && MLUtil::StringUtil::isPlainName(serif);
    return plain;
}

const char* const kPopupLayout = "res/POP_game_.csb";
const char* const kShareBadgeLayout = "res/share_heart.csb";
constexpr int kShareBadgeStart = 1, kShareBadgeEnd = 41;

}  // namespace

FailedScreen* FailedScreen::create() { return engine::createWithInit<FailedScreen>(); }

FailedScreen::FailedScreen() : m_game(GameManager::sharedGameManager()) {}

FailedScreen::~FailedScreen() = default;

bool FailedScreen::init() {
    if (!Node::init()) return false;
    // Without its layout the screen still works: continuing must not depend on a picture.
    m_root = engine::CSLoader::createNode(m_layoutPath);
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);
    m_timeline = engine::CSLoader::createTimeline(m_layoutPath);
    if (m_timeline) m_root->runAction(m_timeline.get());
    m_root->removeChildByName("FileNode_1");
    addObstacle(failedObstacle());
    playAnimation("failed_in", [this] {
        initBtn();
        registerButtons({kKeyCamera, kKeyReturn, kKeyRetry, kKeyHeart});
    });
    SoundManager::getInstance()->playSE("se_gameover");
    initTexts();
    initBadges();
    initPopupTimeline();
    NativeExt::AdNativeBridge::createRectangle(false);
    NativeBannerLauncher::hideBannerView();
    showRectangle(true);
    scheduleUpdate();
    m_game->setScreenName("Failed");
    return true;
}

void FailedScreen::initBadges() {
    LayoutAnim::play(childAt(m_root, "btn_failed/herat_node"), "res/failed_heart.csb", "heart_wait", true);
    engine::Node* badge = childAt(m_root, "btn_camera/share_heart_node");
    if (!badge) return;
    if (MLUtil::ShareUtil::getDailyShare()) LayoutAnim::playRange(badge, kShareBadgeLayout, kShareBadgeStart, kShareBadgeEnd, true);
    else badge->setVisible(false);
}

// The continue popup's animations live in its own layout, run on the popup node.
void FailedScreen::initPopupTimeline() {
    engine::Node* popup = m_root->getChildByName("POP_heart");
    m_popTimeline = popup ? engine::CSLoader::createTimeline(kPopupLayout) : nullptr;
    if (!m_popTimeline) return;
    popup->runAction(m_popTimeline.get());
}

// The advert would cover a popup (the continue question, the share panel): it gives way while
// one is open and comes back after.
void FailedScreen::update(float) {
    if (!m_rectangleWanted) return;
    bool wanted = !m_continueOpen && !m_game->getIsPopShow();
    if (wanted != m_rectangleShown) showRectangle(wanted);
}

// However the scene goes, the rectangle must not stay over the next one.
void FailedScreen::onExit() {
    if (m_rectangleWanted) leaveRectangle();
    engine::Node::onExit();
}

void FailedScreen::leaveRectangle() {
    m_rectangleWanted = false;
    showRectangle(false);
}

void FailedScreen::showRectangle(bool show) {
    m_rectangleShown = show;
    m_game->setVisibleRect(show ? 2 : 0);
    if (show) NativeExt::AdNativeBridge::showRectangle();
    else NativeExt::AdNativeBridge::hideRectangle();
}

// The obstacle that stopped the last arrow, or the default one when no obstacle did.
ObstacleInfo FailedScreen::failedObstacle() const {
    ObstacleInfo info = m_game->getFailedObsInfo();
    if (!info.serifs.empty()) return info;
    auto key = m_game->getWords().find("defFailedJammer");
    auto jammer = key == m_game->getWords().end() ? m_game->getJammers().end() : m_game->getJammers().find(key->second);
    return jammer == m_game->getJammers().end() ? ObstacleInfo() : jammer->second;
}

void FailedScreen::addObstacle(const ObstacleInfo& info) {
    engine::Node* holder = m_root->getChildByName("Failed_chara_");
    if (!holder || info.csbName.empty()) return;
    // The names come from downloaded data: they may pick a layout or picture, never a path.
    if (!hasPlainNames(info)) {
        engine::log("failed screen: obstacle \"%s\" has a name that is not a plain name; none is shown", info.csbName.c_str());
        return;
    }
    engine::Node* obstacle = engine::CSLoader::createNode("res/" + info.csbName + ".csb");
    if (!obstacle) return;
    int colour = m_game->getAreaColorId(m_game->getStageNumber());
    colourFigure(obstacle, info, colour);
    auto* line = dynamic_cast<engine::Sprite*>(childAt(obstacle, "com/gimmick_selif_Girl_A01_1"));
    std::string linePath = info.getSerifPath(colour);
    if (line && !linePath.empty()) line->setTexture(linePath);
    holder->removeAllChildren();
    holder->addChild(obstacle);
    obstacle->setPosition(39, 208);
}

// The figure in the stage's area colour, as the stage showed it: its picture sprite, and for a
// kind drawn from a sheet the figure sprite too.
void FailedScreen::colourFigure(engine::Node* obstacle, const ObstacleInfo& info, int colour) {
    info.showFigure(dynamic_cast<engine::Sprite*>(obstacle->getChildByName("gimmick_selif_Girl")), colour);
    if (!info.plistName.empty()) info.showFigure(dynamic_cast<engine::Sprite*>(obstacle->getChildByName("gimmick_SUNEGE")), colour);
}

void FailedScreen::initTexts() {
    setText("POP_heart/pop_anim/stage_No_00", MLUtil::StringUtil::formatText("ハートを%02d個消費して\n続きから遊ぶ？", m_game->getContinueCost()));
    // The button says its price before it is pressed.
    setText("btn_failed/continue_cost", std::to_string(m_game->getContinueCost()));
    // Shown as the counter shows hearts everywhere: at most 999.
    setText("POP_heart/pop_anim/heart_no/heart_text", MLUtil::StringUtil::formatText("%02d", m_game->getShowHeart()));
}

void FailedScreen::setText(const std::string& path, const std::string& text) {
    SceneNodes::setText(m_root, path, text);
}

void FailedScreen::playAnimation(const std::string& name, std::function<void()> atEnd) { playOn(m_timeline.get(), name, std::move(atEnd)); }

// Without the animation the step it ends still happens: the buttons must come.
void FailedScreen::playOn(engine::ActionTimeline* timeline, const std::string& name, std::function<void()> atEnd) {
    if (!timeline || !timeline->IsAnimationInfoExists(name)) {
        if (atEnd) atEnd();
        return;
    }
    timeline->setLastFrameCallFunc(std::move(atEnd));
    timeline->play(name, false);
}

void FailedScreen::registerButtons(std::initializer_list<int> keys) {
    using Push = void (FailedScreen::*)(engine::Ref*, TouchType);
    static const std::map<int, std::pair<const char*, Push>> buttons = {
        {kKeyCamera, {"//btn_camera", &FailedScreen::pushScreenShot}},
        {kKeyReturn, {"//btn_return", &FailedScreen::pushStageSelect}},
        {kKeyRetry, {"//btn_retry", &FailedScreen::pushRetry}},
        {kKeyHeart, {"//btn_heart", &FailedScreen::pushHeart}},
        {kKeyClose, {"//btn_close", &FailedScreen::pushClose}},
        {kKeyCancel, {"//btn_no", &FailedScreen::pushCancel}},
        {kKeyOK, {"//btn_yes", &FailedScreen::pushOK}},
        {kKeyReward, {"//btn_reward", &FailedScreen::pushReward}},
    };
    for (int key : keys) {
        const auto& [name, handler] = buttons.at(key);
        addBtnDefaultInfo(key, m_root, name);
        registerBtnFuncEnded(key, [this, handler = handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    }
}

bool FailedScreen::hasHeartsToContinue() const { return m_game->getHeart() >= m_game->getContinueCost(); }

void FailedScreen::exitScene(const std::function<void()>& next) {
    if (!next) return;
    leaveRectangle();
    next();
}

void FailedScreen::pushStageSelect(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    exitScene([] { ScreenLinks::showStageSelect(); });
}

void FailedScreen::pushRetry(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    exitScene([] { ScreenLinks::showGame(); });
}

// The hearts-earning way out goes where the rewarded video is offered.
void FailedScreen::pushReward(engine::Ref* sender, TouchType type) { pushStageSelect(sender, type); }

void FailedScreen::pushHeart(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_continueOpen = true;
    update(0);
    playOn(m_popTimeline.get(), hasHeartsToContinue() ? "pop_in" : "pop_notHeart_in",
           [this] { registerButtons({kKeyClose, kKeyCancel, kKeyOK, kKeyReward}); });
}

void FailedScreen::pushClose(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    playOn(m_popTimeline.get(), hasHeartsToContinue() ? "pop_out" : "pop_notHeart_out", [this] { m_continueOpen = false; });
}

void FailedScreen::pushCancel(engine::Ref* sender, TouchType type) { pushClose(sender, type); }

void FailedScreen::pushOK(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    // Checked here too, not only by hiding the yes button: hearts must never go below zero.
    if (!hasHeartsToContinue()) {
        engine::log("failed screen: %d hearts cannot pay a continue of %d", m_game->getHeart(), m_game->getContinueCost());
        return;
    }
    if (!m_onContinue) {
        engine::log("failed screen: no continue is set up; the hearts are kept");
        return;
    }
    // A continue that could not be stored is not bought: the hearts stay and the player is told.
    if (!m_game->storeChange([this] { m_game->addHeart(-m_game->getContinueCost()); }, "continue")) return;
    setText("POP_heart/pop_anim/heart_no/heart_text", std::to_string(m_game->getShowHeart()));
    runAction(engine::Sequence::create(engine::DelayTime::create(kContinueDelay), engine::CallFunc::create([this] {
        leaveRectangle();
        if (m_onContinue) m_onContinue(this);
    })));
}

void FailedScreen::pushScreenShot(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    if (!m_sharePopup) {
        m_sharePopup = PopupShare::create();
        if (!m_sharePopup) return;
        m_sharePopup->setName("failed_share");
        // The day's bonus is used up: its badge goes.
        m_sharePopup->setOnCompleteCB([this] {
            if (engine::Node* badge = childAt(m_root, "btn_camera/share_heart_node")) badge->setVisible(false);
        });
        addChild(m_sharePopup, kPopupZ);
    }
    m_sharePopup->show(kShareModeGame);
}
