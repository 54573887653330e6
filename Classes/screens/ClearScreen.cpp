/*
 * Runs the screen after a cleared stage: it shows the girls, counts the total up, announces a
 * reward and offers the ways on. init sets up the nodes, initGirlAnim and initCountAnim prepare
 * the girls and the count, and startAnimation plays the timeline in sections, each started by the
 * end of the one before, until onClosingEnd brings the popup, the adverts and the buttons as they
 * apply. The reward itself is already paid: takePayout copies GameManager's record of the clear
 * for display. GameManager's popup flag is shared by the buttons and the native advert, which hold
 * back while it is set.
 */
#include "screens/ClearScreen.h"

#include <algorithm>

#include "data/StringUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "gameplay/GirlObject.h"
#include "native/AdNativeBridge.h"
#include "screens/ScreenLinks.h"
#include "state/GameManager.h"
#include "state/ShareUtil.h"
#include "state/SoundManager.h"
#include "ui/LayoutAnim.h"
#include "ui/PopupLockedStage.h"
#include "ui/PopupPush.h"
#include "ui/PopupShare.h"
#include "ui/RewardButton.h"
#include "ui/SceneNodes.h"
#include "NendInterstitialModule.h"

using MLUtil::StringUtil;
using SceneNodes::childAt;
using SceneNodes::setVisibleAt;

namespace {

constexpr int kGirlTag = 1;
// The total counter is padded to three digits, so 999 is the most it can show.
constexpr int kMaxShownHearts = 999;

// Timeline frames of the clear layout.
constexpr int kEntranceStart = 1, kEntranceEnd = 12;
constexpr int kLogoStart = 13, kLogoEnd = 33;
constexpr int kGirlsStart = 34, kGirlsEnd = 80;
// The sections join without a gap: 12 is followed by 13, 33 by 34 and 80 by 81. The closing
// section has no fixed end; finishCount works it out.
constexpr int kClosingStart = 81;

enum ButtonKey { kKeyReturn = 3, kKeyShare = 12, kKeyGacha = 4, kKeyReward = 14, kKeyNext = 13, kKeyClose = 20 };

constexpr int kPopupZ = 10;
constexpr int kShareModeClear = 0;
constexpr float kMinNativeAdReload = 10;
// Bounds in seconds for the advert reload: ten at the least, and one day, 86400, as the largest
// value asked of the parameter.
constexpr int kMaxNativeAdReload = 24 * 60 * 60;
const char* const kGirlSlotLayout = "res/clea_gial.csb";
const char* const kShareBadgeLayout = "res/share_heart.csb";
constexpr int kShareBadgeStart = 1, kShareBadgeEnd = 41;
const char* const kNativeAdReloadKey = "clear_native_ad_reload";

void runParticle(engine::Node* parent, const char* name, bool run) {
    auto* particle = dynamic_cast<engine::ParticleSystem*>(parent ? parent->getChildByName(name) : nullptr);
    // A missing parent or particle is skipped, so callers can pass the result of a lookup as it
    // comes.
    if (!particle) return;
    if (run) particle->resetSystem();
    else particle->stopSystem();
}

std::string girlLayoutPath(int csbId) { return "res/girl_" + StringUtil::zeroPadNumber(csbId, 2) + ".csb"; }

/// A girl layout with its own timeline bound, playing `animation` (or only its last frame).
engine::Node* createGirl(const std::string& path, const char* animation, bool lastFrameOnly) {
    engine::Node* girl = engine::CSLoader::createNode(path);
    if (!girl) return nullptr;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(path);
    if (!timeline) return girl;
    girl->runAction(timeline);
    engine::AnimationInfo info = timeline->getAnimationInfo(animation);
    // Starts one frame before the end: an animation from 10 to 40 plays 39 to 40. The max keeps a
    // one-frame animation from starting before its first frame.
    if (lastFrameOnly) timeline->gotoFrameAndPlay(std::max(info.startIndex, info.endIndex - 1), info.endIndex, false);
    else timeline->play(animation, false);
    return girl;
}

}  // namespace

ClearScreen* ClearScreen::create() { return engine::createWithInit<ClearScreen>(); }

ClearScreen::ClearScreen() : m_game(GameManager::sharedGameManager()) {
    m_hearts.attach(this, kPopupZ, [this] { refreshAfterReward(); });
    m_hearts.setRewardPopupName("clear_reward_heart");
}

ClearScreen::~ClearScreen() = default;

bool ClearScreen::init() {
    if (!Node::init()) return false;
    setName("clear");
    // Without its layout the screen still counts: the stage's reward must not depend on a picture.
    m_root = engine::CSLoader::createNode(m_layoutPath);
    // From here on m_root is not null, which the later direct calls on it rely on.
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);
    m_timeline = engine::CSLoader::createTimeline(m_layoutPath);
    if (m_timeline) m_root->runAction(m_timeline.get());
    runParticle(m_root->getChildByName("clear_logo"), "Particle_1", false);
    findTexts();
    if (m_game->getIsEventStage()) initEventIcons();
    // The next area's reward, as the popup announces it; read without inserting a record.
    m_areaReward = static_cast<float>(m_game->getAreaUnlock((m_game->getStageNumber() - 1) / 8 + 2).reward);
    // Clears recorded from now on are this screen's.
    m_serialAtSetUp = m_game->getLastClear().serial;
    // Shows m_areaReward, so it comes after that is set. With eight stages to an area, the
    // division above gives area 0 + 2 = 2 for stages 1 to 8 and 1 + 2 = 3 for stage 9.
    initUnlockPopup();
    // Read once and kept, so the advert frame, the share badge and the buttons agree with each
    // other; initNativeAd needs it on the next line.
    m_tutorialDone = m_game->getTutorialProgress() > kTutorialFirstClear;
    initNativeAd();
    listenForeground();
    scheduleUpdate();
    return true;
}

void ClearScreen::findTexts() {
    m_stageHeartText = dynamic_cast<engine::ui::Text*>(childAt(m_root, "Clear_No_stage_62/clear_stg_heart/Crea_No_stg_00"));
    m_totalHeartText = dynamic_cast<engine::ui::Text*>(childAt(m_root, "Clear_No_total/clear_total/Clear_total_No_00"));
    for (engine::ui::Text* text : {m_stageHeartText, m_totalHeartText}) {
        if (!text) continue;
        text->setAnchorPoint({0.5f, 0.5f});
        text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    }
}

// On an event stage the counts are girls hit, so the heart icons become the event's girl.
void ClearScreen::initEventIcons() {
    engine::Node* stageHeart = childAt(m_root, "Clear_No_stage_62/clear_stg_heart");
    engine::Node* stageIcon = childAt(stageHeart, "Clear_No_heart");
    engine::Node* totalBox = childAt(m_root, "Clear_No_total/clear_total/Clear_total_1");
    engine::Node* totalIcon = childAt(totalBox, "Clear_No_heart_2");
    setVisibleAt(m_root, "Clear_No_stage_62/stage_heart_label", false);
    setVisibleAt(m_root, "Clear_No_total/total_label", false);
    setVisibleAt(m_root, "Clear_No_stage_62/stage_score_label", true);
    setVisibleAt(m_root, "Clear_No_total/total_score_label", true);
    struct Spot { engine::Node* parent; engine::Node* icon; float drop; float scale; };
    for (const Spot& spot : {Spot{stageHeart, stageIcon, 120, 0.25f}, Spot{totalBox, totalIcon, 90, 0.2f}}) {
        if (!spot.parent || !spot.icon) continue;
        engine::Node* head = getGirlHead();
        // If no head can be made the heart icon stays visible, since the icon is hidden last.
        if (!head) continue;
        // The head sits below the icon's own position: an icon at height 200 gives 80 with a drop
        // of 120.
        head->setPosition(spot.icon->getPosition() - engine::Vec2(0, spot.drop));
        head->setScale(spot.scale);
        spot.parent->addChild(head);
        spot.icon->setVisible(false);
    }
}

engine::Node* ClearScreen::getGirlHead() {
    auto ranking = m_game->getRankings().find(m_game->getEventRankingId());
    // Without a ranking record the head comes from girl layout 1.
    int targetId = ranking == m_game->getRankings().end() ? 1 : ranking->second.targetId;
    engine::Node* girl = createGirl(girlLayoutPath(targetId), "hit_wait", true);
    if (!girl) return nullptr;
    if (engine::Node* body = girl->getChildByName("body")) body->setVisible(false);
    for (const char* name : {"Particle_Hit1", "Particle_Hit2", "Particle_HitAfter"}) runParticle(girl, name, false);
    return girl;
}

void ClearScreen::initUnlockPopup() {
    const std::string& path = unlockPopupLayout();
    m_unlockPopup = engine::CSLoader::createNode(path);
    if (!m_unlockPopup) {
        engine::log("clear screen: no popup layout %s", path.c_str());
        return;
    }
    addChild(m_unlockPopup, kPopupZ);
    engine::Node* popAnim = m_unlockPopup->getChildByName("pop_anim");
    int shown = static_cast<int>(m_areaReward);
    if (m_game->getIsEventStage()) {
        initEventReward(popAnim);
        // On an event stage the loop reward replaces the area reward; initEventReward must run
        // first because it fills m_loopReward.
        shown = m_loopReward.quantity;
    }
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(popAnim, "heart_text"))) text->setString(StringUtil::zeroPadNumber(shown, 2));
    m_unlockPopup->setVisible(false);
}

// The reward of the loop this clear may complete: hearts, or a character shown in the popup.
void ClearScreen::initEventReward(engine::Node* popAnim) {
    m_loopReward = m_game->getCurrentRankingLoopReward();
    std::string kind = "ハート";
    if (!m_loopReward.heart_or_chara) {
        kind = "キャラ";
        setVisibleAt(popAnim, "Stage_heart_4", false);
        engine::Node* chara = popAnim ? engine::CSLoader::createNode(m_game->getCharaCsbPath(m_loopReward.charaId)) : nullptr;
        if (chara) {
            chara->setPosition(-100, -215);
            chara->setScale(0.2f);
            for (const char* part : {"arrowset_02", "arrowset_01", "body"}) setVisibleAt(chara, std::string("base/") + part, false);
            popAnim->addChild(chara);
        }
    }
    auto* text = dynamic_cast<engine::ui::Text*>(childAt(popAnim, "Text_12"));
    if (!text) return;
    text->ignoreContentAdaptWithSize(false);
    text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    // One more than the loops finished so far: with a loopCount of 2 the text speaks of 3 clears.
    int loop = m_game->getUserRanking(m_game->getEventRankingId()).loopCount + 1;
    text->setString("イベントステージ" + std::to_string(loop) + "回クリア\nそんな君に" + kind + "をあげちゃう!");
}

// The native advert's rectangle comes from the layout; it stays hidden until the count is over.
void ClearScreen::initNativeAd() {
    engine::Node* infeed = m_root->getChildByName("infeed_node");
    engine::Node* area = childAt(infeed, "Panel_8");
    engine::Node* frame = childAt(infeed, "infeed_4");
    if (NativeExt::AdNativeBridge::isIphone4s() && infeed) infeed->setVisible(false);
    // In the tutorial no advert comes, so its frame and mark stay away too.
    if (!m_tutorialDone) {
        if (infeed) infeed->setVisible(false);
        setVisibleAt(m_root, "PR", false);
    }
    // The panel's position is relative to its parent, so the parent turns it into world
    // coordinates for createNativeAd. A layout without the panel gives a zero position and size.
    engine::Vec2 position = area && area->getParent() ? area->getParent()->convertToWorldSpace(area->getPosition()) : engine::Vec2();
    engine::Size size = area ? area->getContentSize() : engine::Size();
    engine::Size frameSize = frame ? frame->getContentSize() : engine::Size();
    m_game->createNativeAd(position, size, frameSize);
    m_game->hideNativeAd();
}

// The phone may drop the native advert while the app is away; it is rebuilt on return.
void ClearScreen::listenForeground() {
    auto* listener = engine::EventListenerCustom::create("event_come_to_foreground", [this](engine::EventCustom*) {
        m_game->remakeNativeAd();
        if (m_game->getIsNativeAdShow()) {
            m_game->showNativeAd();
            loadNativeAd();
        } else {
            m_game->hideNativeAd();
        }
    });
    if (listener) engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ClearScreen::loadNativeAd() {
    // Both onClosingEnd and the foreground listener come here; the flag keeps them from scheduling
    // the reload twice.
    if (m_nativeAdReloading) return;
    m_nativeAdReloading = true;
    float interval = static_cast<float>(m_game->getParameterInt("nativeAdReload", 0, 0, kMaxNativeAdReload));
    // A parameter of 0 or 5 gives ten seconds, while 30 stays 30.
    interval = std::max(kMinNativeAdReload, interval);
    NativeExt::AdNativeBridge::loadNendNative();
    // The interval is passed as the first delay too, because the line above has just loaded an
    // advert.
    schedule([](float) { NativeExt::AdNativeBridge::loadNendNative(); }, interval, engine::kRepeatForever, interval, kNativeAdReloadKey);
}

// However the scene goes, the native advert must not stay over the next one.
void ClearScreen::onExit() {
    // When m_leaving is set, exitScene has hidden the advert already, so this covers a scene that
    // goes some other way.
    if (m_nativeAdWanted && !m_leaving) m_game->hideNativeAd();
    m_nativeAdWanted = false;
    engine::Node::onExit();
}

// Popups sit where the advert is: the advert gives way while any popup is open.
void ClearScreen::update(float) {
    // Stops once the screen is leaving, or it would bring back the advert that exitScene hid.
    if (!m_nativeAdWanted || m_leaving) return;
    bool popup = m_game->getIsPopShow();
    // Compares the wanted state with the present one, so show and hide are called on a change and
    // not on each frame.
    if (popup && m_game->getIsNativeAdShow()) m_game->hideNativeAd();
    else if (!popup && !m_game->getIsNativeAdShow()) m_game->showNativeAd();
}

void ClearScreen::initGirlAnim(int count) {
    // There are slots for one to four girls; a larger count falls back to the single slot.
    if (count > 4) count = 1;
    if (count == 4) {
        if (engine::Node* bg = childAt(m_root, "chara_BG/Clear_chara_BG")) bg->setScaleX(1.0f);
    }
    // Odd counts use group E and even counts group O, so 3 looks for girl_E_01 to girl_E_03 and 4
    // for girl_O_01 to girl_O_04.
    std::string letter = count % 2 == 1 ? "E" : "O";
    engine::Node* group = m_root->getChildByName("clear_gial_" + letter);
    m_girlSlots.clear();
    for (int i = 1; group && i <= count; ++i) {
        if (engine::Node* slot = group->getChildByName("girl_" + letter + "_" + StringUtil::zeroPadNumber(i, 2)))
            m_girlSlots.push_back(slot);
    }
    // Girls go to the slots that were found, in order: if slot 02 of three is missing, slots 01
    // and 03 show girls 0 and 1.
    for (size_t k = 0; k < m_girlSlots.size(); ++k) putGirl(m_girlSlots[k], k);
}

// Slot k shows the k-th girl of the stage, in the layout her girl record names.
void ClearScreen::putGirl(engine::Node* slot, size_t k) {
    if (k >= m_game->stageGirls.size()) {
        engine::log("clear screen: the stage has no girl %zu to show", k + 1);
        return;
    }
    // An id without a record shows the default girl's layout.
    int csbId = m_game->getGirl(m_game->stageGirls[k]).csbId;
    engine::Node* holder = slot->getChildByName("clear_gial_1");
    engine::Node* girl = holder ? createGirl(girlLayoutPath(csbId), "hit_wait", false) : nullptr;
    if (!girl) return;
    girl->setTag(kGirlTag);
    // The old content is removed after the new girl exists, so a failed load leaves the slot as it
    // was.
    holder->removeAllChildren();
    holder->addChild(girl);
    girl->setScale(0.4f);
    girl->setPosition(62, 0);
    runParticle(girl, "Particle_HitAfter", false);
}

// Prepares the count without running it; runCount plays it later, and a further call replaces it,
// as takePayout does. With a totalBefore of 20 and a gain of 5 the ten steps show 20, 21, 21, 22,
// 22, 23, 23, 24, 24 and 25, because each sum is cut to a whole number.
void ClearScreen::initCountAnim(float gain, float totalBefore) {
    m_countFrom = totalBefore;
    updateStageHeart(static_cast<int>(gain));
    updateTotalHeart(static_cast<int>(totalBefore));
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 10; ++i) {
        steps.push_back(engine::DelayTime::create(m_countDuration / 10));
        int value = std::min(kMaxShownHearts, static_cast<int>(totalBefore + gain / 10 * static_cast<float>(i + 1)));
        steps.push_back(engine::CallFunc::create([this, value] { updateTotalHeart(value); }));
    }
    // hasPaidPopup is asked when the count ends and not now, since takePayout may fill m_payout
    // after the count was prepared.
    steps.push_back(engine::CallFunc::create([this] { finishCount(hasPaidPopup()); }));
    m_countActions = engine::Sequence::createWithVector(steps);
}

void ClearScreen::updateStageHeart(int n) {
    if (m_stageHeartText) m_stageHeartText->setString(StringUtil::zeroPadNumber(n, 2));
}

// Only shows: the clear and its rewards were paid and stored when the last girl was hit.
void ClearScreen::updateTotalHeart(int n) {
    // Values outside the counter's range are held to it: -3 shows 000 and 1200 shows 999.
    int shown = std::clamp(n, 0, kMaxShownHearts);
    if (m_totalHeartText) m_totalHeartText->setString(StringUtil::zeroPadNumber(shown, 3));
}

void ClearScreen::initUIforTutorial(int progress) {
    if (progress == kTutorialNone) setVisibleAt(m_root, "crear_btn/btn_next", false);
    if (progress == kTutorialFirstClear) setVisibleAt(m_root, "clear_AllBtm/btn_gacha", false);
}

engine::Node* ClearScreen::getNextButton(int progress) {
    if (progress > kTutorialNone) return childAt(m_root, "clear_AllBtm/btn_gacha");
    return m_root->getChildByName("dummy");
}

void ClearScreen::startAnimation() {
    // playRange keeps one end callback, so each section starts the next from inside its own:
    // frames 1 to 12, then 13 to 33, then 34 to 80, then the count.
    playRange(kEntranceStart, kEntranceEnd, [this] {
        runParticle(m_root->getChildByName("clear_logo"), "Particle_1", true);
        playRange(kLogoStart, kLogoEnd, [this] {
            showGirls();
            playRange(kGirlsStart, kGirlsEnd, [this] { startCount(); });
        });
    });
    RewardButton::init(rewardNode(), false);
    initBadges();
    takePayout();
    SoundManager::getInstance()->playSE("se_clear");
}

// One choice for loading, opening and closing the popup, so the animation played belongs to the
// layout that was loaded.
const std::string& ClearScreen::unlockPopupLayout() const {
    return m_game->getIsEventStage() ? m_eventPopupLayout : m_popupLayout;
}

engine::Node* ClearScreen::rewardNode() const { return childAt(m_root, "clear_AllBtm/reward/reward_node"); }

void ClearScreen::initBadges() {
    engine::Node* badge = childAt(m_root, "crear_btn/share_heart_node");
    // The share bonus is paid only once the tutorial is over: no badge promises it before.
    if (badge && m_tutorialDone && MLUtil::ShareUtil::getDailyShare()) LayoutAnim::playRange(badge, kShareBadgeLayout, kShareBadgeStart, kShareBadgeEnd, true);
    else if (badge) badge->setVisible(false);
    LayoutAnim::play(m_root->getChildByName("PR"), m_promotionLayout, m_promotionAnimation, true);
}

void ClearScreen::playRange(int start, int end, std::function<void()> atEnd) {
    // With no timeline the callback runs at once, so the sequence still reaches the popup and the
    // buttons.
    if (!m_timeline) {
        if (atEnd) atEnd();
        return;
    }
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    m_timeline->gotoFrameAndPlay(start, end, false);
}

void ClearScreen::showGirls() {
    for (engine::Node* slot : m_girlSlots) {
        LayoutAnim::play(slot, kGirlSlotLayout, "clear_girl_in", false);
        engine::Node* holder = slot->getChildByName("clear_gial_1");
        runParticle(holder ? holder->getChildByTag(kGirlTag) : nullptr, "Particle_HitAfter", true);
    }
}

// The reminder question comes first when the game scene asked for it; the count follows it.
void ClearScreen::startCount() {
    if (m_countStarted) return;
    m_countStarted = true;
    if (!m_game->getIsPushPopShow()) {
        runCount();
        return;
    }
    // Cleared as soon as it is read, so the next clear does not ask again unless the flag is set
    // anew.
    m_game->setIsPushPopShow(false);
    PopupPush* push = PopupPush::create();
    if (!push) {
        runCount();
        return;
    }
    push->setOnHide([this] { runCount(); });
    addChild(push, kPopupZ);
    push->show();
}

void ClearScreen::runCount() {
    // Without a prepared count the closing section still has to come, so finishCount is called
    // directly.
    if (m_countActions) runAction(m_countActions.get());
    else finishCount(hasPaidPopup());
}

void ClearScreen::finishCount(bool showPopup) {
    // The interstitial stays away when the reward popup is about to open, so the two do not cover
    // each other.
    if (!showPopup && m_game->getIsEnableShowInterstitial()) NendInterstitialModule::showNADInterstitialView();
    int closingEnd = kClosingStart;
    // The closing runs to one past the end of Clear_in, but at least to frame 81: an endIndex of
    // 120 gives 121, one of 60 gives 81.
    if (m_timeline) closingEnd = std::max(kClosingStart, m_timeline->getAnimationInfo("Clear_in").endIndex + 1);
    if (m_tutorialAnim) m_tutorialAnim();
    playRange(kClosingStart, closingEnd, [this, showPopup] { onClosingEnd(showPopup); });
}

void ClearScreen::onClosingEnd(bool showPopup) {
    // The popup comes first because it sets the popup flag, which makes the advert wait below;
    // update shows it once the popup is closed.
    if (showPopup) showUnlockPopup();
    // Adverts begin with the end of the tutorial.
    if (m_tutorialDone) {
        m_nativeAdWanted = true;
        if (!m_game->getIsPopShow()) m_game->showNativeAd();
        loadNativeAd();
    }
    if (m_onComplete) m_onComplete();
    if (m_tutorialDone) {
        initBtn();
        registerButtons();
    }
    if (!m_game->saveData()) tellSaveFailed();
    m_game->setScreenName("Clear");
}

void ClearScreen::showUnlockPopup() {
    if (!m_unlockPopup) return;
    // The number the clear paid, whatever the set-up read.
    int paid = m_game->getIsEventStage() ? m_payout.loopReward.quantity : m_payout.areaReward;
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(m_unlockPopup, "pop_anim/heart_text"))) text->setString(StringUtil::zeroPadNumber(paid, 2));
    m_unlockPopup->setVisible(true);
    m_game->setIsPopShow(true);
    // The close button is bound after pop_in has finished, so a press cannot start pop_out halfway
    // through. Without a timeline there is no end to wait for, and it is bound at once.
    auto register20 = [this] {
        addBtnDefaultInfo(kKeyClose, m_unlockPopup, "//btn_close");
        registerBtnFuncEnded(kKeyClose, [this](engine::Ref* sender, TouchType type) { pushClose(sender, type); });
    };
    engine::ActionTimeline* timeline = LayoutAnim::play(m_unlockPopup, unlockPopupLayout(), "pop_in", false);
    if (timeline) timeline->setLastFrameCallFunc(register20);
    else register20();
}

void ClearScreen::registerButtons() {
    bindEnded(kKeyReturn, m_root, "//btn_return", this, &ClearScreen::pushStageSelect);
    // The node called btn_retry serves as the share button.
    bindEnded(kKeyShare, m_root, "//btn_retry", this, &ClearScreen::pushShare);
    bindEnded(kKeyGacha, m_root, "//btn_gacha", this, &ClearScreen::pushGacha);
    bindEnded(kKeyReward, m_root, "//btn_reward", this, &ClearScreen::pushReward);
    bindEnded(kKeyNext, m_root, "//btn_next", this, &ClearScreen::pushStageNext);
}

// What the game scene's record of this clear paid; a clear that could not be stored pays
// nothing, so the count shows no gain and no reward popup comes.
void ClearScreen::takePayout() {
    // Half a second after the winning hit the save is over; should it not be, it is waited for.
    if (m_game->isSaveInFlight()) m_game->finishPendingSave();
    const ClearPayout& last = m_game->getLastClear();
    // An unchanged serial means no clear was recorded since init, so the record belongs to an
    // earlier stage and is not copied.
    if (last.serial == m_serialAtSetUp) return;
    m_payout = last;
    m_isEventFinalStage = m_payout.stored && m_payout.loopCompleted;
    if (m_payout.stored) return;
    tellSaveFailed();
    // Rebuilds the count with no gain: from a total of 20 each step shows 20, and the stage
    // counter shows 00. m_countFrom holds the start that the earlier initCountAnim call was given.
    initCountAnim(0, m_countFrom);
}

// An opened area or a finished loop counts only if the clear was stored, so the popup announces
// nothing that was not kept.
bool ClearScreen::hasPaidPopup() const { return m_payout.stored && (m_payout.areaOpened || m_payout.loopCompleted); }

void ClearScreen::tellSaveFailed() {
    if (m_toldSaveFailed) return;
    m_toldSaveFailed = true;
    m_game->tellSaveFailed("clear screen");
}

void ClearScreen::pushStageSelect(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    exitScene([] { ScreenLinks::showStageSelect(); });
}

void ClearScreen::pushStageNext(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    int stage = m_game->getStageNumber();
    int type = -1;
    // With stage 12 as the newest unlocked, a press after clearing 12 shows the locked popup;
    // after clearing 11 it goes on if stage 12 exists. A type of -1 means nothing stands in the
    // way.
    if (stage >= m_game->getNewestUnlockStage()) type = PopupLockedStage::kLocked;
    else if (!m_game->isExistsStageById(stage + 1)) type = PopupLockedStage::kNoRelease;
    if (type >= 0) {
        if (PopupLockedStage* locked = PopupLockedStage::create()) {
            addChild(locked, kPopupZ);
            locked->show(type);
        }
        return;
    }
    if (m_nextPressed) return;
    m_nextPressed = true;
    exitScene([this, stage] {
        m_game->setStageNumber(stage + 1);
        if (ScreenLinks::showGame()) return;
        // The next stage cannot start (it said why): the clear screen stays as it was.
        m_game->setStageNumber(stage);
        m_nextPressed = false;
        // Lowering m_leaving also lets update show the advert again, which exitScene had hidden.
        m_leaving = false;
    });
}

void ClearScreen::pushGacha(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    if (m_game->isEnableGacha()) {
        exitScene([this] {
            if (ScreenLinks::showGacha()) return;
            // The gacha cannot open (it said why): the clear screen stays usable.
            m_leaving = false;
        });
        return;
    }
    m_hearts.showShortage();
}

void ClearScreen::pushReward(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_hearts.playVideo();
}

void ClearScreen::pushShare(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    // Built on the first press and kept as a child, so later presses reuse it; a failed creation
    // is tried again on the next press.
    if (!m_sharePopup) {
        m_sharePopup = PopupShare::create();
        if (!m_sharePopup) return;
        m_sharePopup->setName("clear_share");
        // The day's bonus is used up: its badge goes.
        m_sharePopup->setOnCompleteCB([this] { setVisibleAt(m_root, "crear_btn/share_heart_node", false); });
        addChild(m_sharePopup, kPopupZ);
    }
    m_sharePopup->show(kShareModeClear);
}

// The reward was paid with the clear; closing shows the total that holds it.
void ClearScreen::pushClose(engine::Ref*, TouchType) {
    if (!m_unlockPopup || m_popupClosed) return;
    m_popupClosed = true;
    m_game->setIsPopShow(false);
    LayoutAnim::play(m_unlockPopup, unlockPopupLayout(), "pop_out", false);
    if (!m_game->getIsEventStage()) updateTotalHeart(m_game->getHeart());
}

void ClearScreen::onCompleteVideo() { m_hearts.onRewarded(); }

void ClearScreen::refreshAfterReward() {
    // The counter shows the event score on event stages; the hearts are not its business there.
    if (!m_game->getIsEventStage()) updateTotalHeart(m_game->getHeart());
    RewardButton::init(rewardNode(), false);
}

// Runs one exit at a time. m_leaving is raised before next is called, because next may lower it
// again when its screen cannot open; raising it afterwards would lock the buttons for good.
void ClearScreen::exitScene(const std::function<void()>& next) {
    if (m_leaving || !next) return;
    m_leaving = true;
    m_game->hideNativeAd();
    next();
}
