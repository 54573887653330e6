/*
 * Runs the title screen from its entrance animation to the move to the stage select, with the
 * settings popup and a promotional banner on top. init loads the layouts, starts the "in"
 * timelines and makes the banner; the title timeline's callback, onTitleReady, then binds the
 * buttons and may show an interstitial. GameManager's popup flag is the shared lock: opening the
 * settings sets it, and while it is set the start, event, banner and settings presses return at
 * once. Toggles go into GameManager's config as they are pressed and are saved when the popup
 * closes.
 */
#include "screens/TitleScene.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "data/GameSettings.h"
#include "engine/core/Base64.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "native/CommonNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "screens/ScreenLinks.h"
#include "state/SoundManager.h"
#include "ui/HouseWall.h"
#include "NendInterstitialModule.h"

namespace {
// "title shown" tells that the player can see the title: it waits for the first frame drawn since
// the title became the running scene (a run that draws nothing says it once that frame has run).
void sayShownOnceDrawn(engine::Node* title) {
    // Stands for "no count read yet". Zero would not do, because it is a real count before the
    // first frame.
    constexpr uint64_t kNotYet = UINT64_MAX;
    title->schedule(
        [title, base = kNotYet](float) mutable {
            engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
            uint64_t drawn = renderer ? renderer->getScenesRendered() : 0;
            // The first tick with a renderer just records the count. If that is 40, later ticks
            // return while it is still 40 and the message goes out once it reads 41. With no
            // renderer both tests fall through and the first tick logs.
            if (base == kNotYet && renderer) {
                base = drawn;
                return;
            }
            if (renderer && drawn == base) return;
            engine::log("title shown");
            title->unschedule("title_shown");
        },
        "title_shown");
}

// Keys into m_buttons. The title, the header and the settings popup share that one adapter, so a
// value must not be used twice.
enum ButtonKey {
    kKeyStart = 0,
    kKeyRanking = 5,
    kKeyConfig = 9,
    kKeyWall = 10,
    kKeyBanner = 11,
    kKeyClose = 20,
    kKeyBGM = 24,
    kKeySE = 25,
    kKeyNoti = 26,
    kKeyAgree = 27,
    kKeyLicence = 28,
    kKeyCredit = 29,
};

// Asks the player to play where the connection is good; exitScene shows it while there is no
// master data version.
const char* const kNoMasterMessage = "通信が良いところで\nプレイしてください。";
const engine::Size kBannerSize(912, 156);

// The title's banner is drawn with lrand48: unseeded, every launch would show the same one.
void seedBannerDrawOnce() {
    static const bool seeded = [] {
        // The shift binds tighter than the xor, so this is time ^ (pid << 16): two launches within
        // the same second still get different seeds if their process ids differ in the low bits.
        srand48(static_cast<long>(std::time(nullptr)) ^ static_cast<long>(getpid()) << 16);
        return true;
    }();
    (void)seeded;
}

}  // namespace

int TitleScene::s_quitAfterFrames = 0;

engine::Scene* TitleScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    TitleScene* layer = engine::createWithInit<TitleScene>();
    // If the layer could not be made, the caller still gets a scene, but an empty one.
    if (scene && layer) scene->addChild(layer);
    return scene;
}

TitleScene::TitleScene() : m_game(GameManager::sharedGameManager()) {}

bool TitleScene::init() {
    if (!Layer::init()) return false;
    setName("title");
    m_titleNode = engine::CSLoader::createNode(m_titleCsb);
    // The title layout is required, as the banner and the header's position depend on it. A
    // missing header is tolerated, and later code checks for it.
    if (!m_titleNode) return false;
    addChild(m_titleNode);
    m_titlePlayer.bind(m_titleNode, m_titleCsb);
    m_titlePlayer.play("in", false, [this] { onTitleReady(); });
    m_headerNode = engine::CSLoader::createNode(m_headerCsb);
    if (m_headerNode) {
        addChild(m_headerNode);
        placeHeader();
        m_headerPlayer.bind(m_headerNode, m_headerCsb);
        m_headerPlayer.play("in", false);
    }
    // Must come before onTitleReady, which reads the flag this sets.
    decideInterstitial();
    SoundManager::getInstance()->playBackgroundMusic("bgm_out", true);
    // The seed has to be in place before updateBanner asks for a banner id.
    seedBannerDrawOnce();
    updateBanner();
    m_game->setScreenName("Title");
    sayShownOnceDrawn(this);
    startQuitCountdown();
    return true;
}

// Right edge, just above the phone's advert strip.
void TitleScene::placeHeader() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* adArea = m_titleNode->getChildByName("ad_area");
    float adHeight = adArea ? adArea->getContentSize().height : 0;
    // With a visible width of 960, a header 700 wide and an advert strip 100 high, the header goes
    // to (260, 130). Without an "ad_area" node the height counts as 0 and y is 30.
    m_headerNode->setPosition(visible.width - m_headerNode->getContentSize().width, adHeight + 30);
}

// Stores whether this visit may show an interstitial. The comparison is strict: with a threshold
// of 3, three stage records are too few and four are enough. A missing parameter counts as 0, so
// one record is needed. The advert check is not called at all while the count is too low.
void TitleScene::decideInterstitial() {
    float cleared = static_cast<float>(m_game->userStages.size());
    auto threshold = m_game->getParameters().find("enableTitleInstiStageCount");
    float needed = threshold == m_game->getParameters().end() ? 0 : threshold->second;
    m_game->setIsEnableShowInterstitial(cleared > needed && m_game->isEnableShowAdAndCountdown(kAdTitle));
}

void TitleScene::startQuitCountdown() {
    if (s_quitAfterFrames <= 0) return;
    m_quitLeft = s_quitAfterFrames;
    schedule(
        [this](float) {
            // Testing for exactly zero ends the run once, although the callback stays scheduled
            // and the counter goes on below zero. Starting from 3, the third tick ends it.
            if (--m_quitLeft == 0) engine::Director::getInstance()->end();
        },
        "quit_after_frames");
}

// Runs as the callback of the title's "in" timeline. The buttons must be registered first, because
// the wall and ranking buttons are then looked up by key to be disabled or hidden.
void TitleScene::onTitleReady() {
    m_buttons.initBtn();
    registerTitleButtons();
    bool newPlayer = m_game->getTutorialProgress() < kTutorialDone;
    if (newPlayer) {
        if (engine::ui::Widget* wall = m_buttons.getButton(kKeyWall)) wall->setEnabled(false);
    }
    // An event that cannot be played yet (or is not running) has no button: a live-looking one
    // that does nothing would be a dead end.
    if (newPlayer || !m_game->isEnableEvent()) hideRankingButton();
    if (m_game->getIsEnableShowInterstitial()) NendInterstitialModule::showNADInterstitialView();
}

// The button, its label and its third of the header's plate go: the plate holds the other two.
void TitleScene::hideRankingButton() {
    if (engine::ui::Widget* ranking = m_buttons.getButton(kKeyRanking)) ranking->setVisible(false);
    engine::Node* row = m_headerNode ? m_headerNode->getChildByName("header_in") : nullptr;
    if (!row) return;
    if (engine::Node* label = row->getChildByName("btn_rank_label")) label->setVisible(false);
    engine::Node* plate = row->getChildByName("header_bg");
    engine::Node* first = row->getChildByName("btn_attribute");
    engine::Node* last = row->getChildByName("Button_1");
    if (!plate || !first || !last) return;
    // The distance between the two remaining buttons is taken as one step, and the old row as two
    // steps. With buttons at 100 and 300, span is 200 and oldSpan 400, so the scale factor is (200
    // + 200) / (400 + 200), or two thirds, and the plate is centred at 200.
    float span = last->getPositionX() - first->getPositionX();
    float oldSpan = span * 2;
    // Multiplies the current scale, so a second call would shrink the plate again.
    plate->setScaleX(plate->getScaleX() * (span + oldSpan / 2) / (oldSpan + oldSpan / 2));
    plate->setPositionX((first->getPositionX() + last->getPositionX()) / 2);
}

void TitleScene::registerTitleButtons() {
    if (m_titleNode) {
        m_buttons.bindEnded(kKeyStart, m_titleNode, "//btn_start", this, &TitleScene::pushStart);
        // The banner is a button only once its picture arrived.
        if (m_titleNode->getChildByName("titleBanner"))
            m_buttons.bindEnded(kKeyBanner, m_titleNode, "titleBanner", this, &TitleScene::pushBanner);
    }
    if (!m_headerNode) return;
    m_buttons.bindEnded(kKeyConfig, m_headerNode, "//btn_attribute", this, &TitleScene::pushConfig);
    m_buttons.bindEnded(kKeyRanking, m_headerNode, "//btn_rank", this, &TitleScene::pushRanking);
    m_buttons.bindEnded(kKeyWall, m_headerNode, "//Button_1", this, &TitleScene::pushMoorlarkWall);
}

// Called from the popup's opening timeline, so it runs again on each opening and binds the same
// keys anew. The three toggles use one button name, which is why each search starts at its own
// toggle node.
void TitleScene::registerConfigButtons() {
    if (m_configPopup) {
        m_buttons.bindEnded(kKeyClose, m_configPopup, "//btn_close", this, &TitleScene::pushCloseConfig);
        m_buttons.bindEnded(kKeyAgree, m_configPopup, "//btn_agree", this, &TitleScene::pushAgree);
        m_buttons.bindEnded(kKeyLicence, m_configPopup, "//btn_license", this, &TitleScene::pushLicence);
        m_buttons.bindEnded(kKeyCredit, m_configPopup, "//btn_credit", this, &TitleScene::pushCredit);
    }
    if (m_bgmToggle) m_buttons.bindEnded(kKeyBGM, m_bgmToggle, "//btn_on_off", this, &TitleScene::pushBGM);
    if (m_seToggle) m_buttons.bindEnded(kKeySE, m_seToggle, "//btn_on_off", this, &TitleScene::pushSE);
    if (m_notiToggle) m_buttons.bindEnded(kKeyNoti, m_notiToggle, "//btn_on_off", this, &TitleScene::pushNoti);
}

void TitleScene::pushStart(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    // Asks the stage select for the newest cleared stage's page instead of the one last shown.
    m_game->setIsNewestStageShow(true);
    exitScene([] { ScreenLinks::showStageSelect(); });
}

void TitleScene::pushRanking(engine::Ref* sender, TouchType type) {
    if (m_game->getIsPopShow()) return;
    // The event flag makes the stage select open on its event page; the rest of the way is the
    // same as for a normal start.
    m_game->setIsEventStage(true);
    pushStart(sender, type);
}

// Plays the way out and hands next to the title's player. It refuses while a popup is open,
// without master data, or with an empty next. m_isLeaving is not reset, so a second press during
// the "out" timeline cannot start another change of scene.
void TitleScene::exitScene(std::function<void()> next) {
    if (m_game->getIsPopShow()) return;
    if (m_game->getVersion() <= 0) {
        NativeExt::CommonNativeBridge::showMsgBox(kNoMasterMessage);
        return;
    }
    if (!next || m_isLeaving) return;
    m_isLeaving = true;
    m_titlePlayer.playPast("out", 2, std::move(next));
    m_headerPlayer.play("out", false);
}

void TitleScene::pushMoorlarkWall(engine::Ref*, TouchType) {
    // The wall ignores the press itself while a popup is open.
    MoorLark::HouseWall::open(this);
}

void TitleScene::pushBanner(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    // Uses the id remembered by updateBanner. Asking for a banner id again could draw another one,
    // and the page would not match the picture.
    std::string url = m_game->getBanner(m_shownBannerId).url;
    if (url.empty()) {
        engine::log("banner %d has no page to open", m_shownBannerId);
        return;
    }
    NativeExt::CommonNativeBridge::launchBrowser(url);
}

// Turns the drawn banner's Base64 picture into a texture, caches it as the sprite frame
// "titleBanner" and adds the button that shows it. A missing record, empty data or a failed decode
// is logged and leaves the title without a banner.
void TitleScene::updateBanner() {
    m_shownBannerId = m_game->getBannerId();
    auto record = m_game->getBannerImages().find(m_shownBannerId);
    if (record == m_game->getBannerImages().end()) {
        engine::log("image id %d is not found", m_shownBannerId);
        return;
    }
    if (record->second.image.empty()) {
        engine::log("image id %d is exist but empty", m_shownBannerId);
        return;
    }
    std::vector<uint8_t> bytes;
    // adopt takes over the reference that new created, so the early returns below release the
    // image too.
    auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    if (!engine::Base64::decode(record->second.image, bytes) || !image->initWithImageData(bytes.data(), bytes.size())) {
        engine::log("initWithImageData is failed");
        return;
    }
    auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    bool made = texture->initWithImage(image.get());
    image.reset();
    if (made) {
        engine::Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh()));
        if (engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture.get(), whole))
            engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, "titleBanner");
    }
    texture.reset();
    if (made) addBannerButton();
}

void TitleScene::addBannerButton() {
    auto* banner = engine::ui::Button::create();
    if (!banner) return;
    using engine::ui::Widget;
    // PLIST makes the button look the name up among the cached sprite frames rather than as a
    // file, so the frame must have been added before.
    banner->loadTextures("titleBanner", "titleBanner", "titleBanner", Widget::TextureResType::PLIST);
    banner->setName("titleBanner");
    m_titleNode->addChild(banner);
    // Turns off fitting to the picture, so that the fixed size on the next line holds whatever the
    // picture measures.
    banner->ignoreContentAdaptWithSize(false);
    banner->setContentSize(kBannerSize);
    engine::Node* place = m_titleNode->getChildByName("ad_area_0");
    engine::Vec2 at = place ? place->convertToWorldSpaceAR(engine::Vec2(0, 0)) : engine::Vec2(480, 900);
    // Goes through world space because the marker and the banner may have different parents. The
    // banner is then lowered by half its height, 156 / 2 = 78, which puts the top edge of a
    // centred button at the marker.
    banner->setPosition(m_titleNode->convertToNodeSpace(at) - engine::Vec2(0, kBannerSize.height / 2));
}

// Opens the settings. The popup is built on the first press and reused later, but the three
// switches are read from the stored config at each opening.
void TitleScene::pushConfig(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_game->setIsPopShow(true);
    UserConfig config = m_game->getUserConfig();
    m_isBGMOn = config.isBGMOn;
    m_isSEOn = config.isSEOn;
    m_isNotiOn = config.isNotiOn;
    if (!m_configPopup) {
        m_configPopup = engine::CSLoader::createNode(m_configCsb);
        // The lock is already taken here; without releasing it the title's buttons would stay dead
        // after a failed load.
        if (!m_configPopup) return m_game->setIsPopShow(false);
        m_configPopup->setName("title_settings");
        addChild(m_configPopup);
        m_configPlayer.bind(m_configPopup, m_configCsb);
        engine::Node* anim = m_configPopup->getChildByName("pop_anim");
        m_bgmToggle = anim ? anim->getChildByName("pop_BGM_on_off") : nullptr;
        m_seToggle = anim ? anim->getChildByName("pop_SE_on_off") : nullptr;
        m_notiToggle = anim ? anim->getChildByName("pop_Noti_on_off") : nullptr;
    }
    initConfig(m_bgmToggle, m_isBGMOn);
    initConfig(m_seToggle, m_isSEOn);
    initConfig(m_notiToggle, m_isNotiOn);
    m_configPopup->setVisible(true);
    m_configPlayer.play(m_configIn, false, [this] { registerConfigButtons(); });
}

void TitleScene::initConfig(engine::Node* toggleNode, bool on) {
    if (!toggleNode) return;
    // The map creates a player on first use and keeps it, so a toggle is bound to its layout once
    // and later calls just play "on" or "off".
    TimelinePlayer& player = m_togglePlayers[toggleNode];
    if (!player.isBound()) player.bind(toggleNode, "res/POP_ON_OFF.csb");
    player.play(on ? m_toggleOn : m_toggleOff, false);
    tintRowIcon(toggleNode, on);
}

// The row's icon says the state too: pink while on, a faded grey while off.
void TitleScene::tintRowIcon(engine::Node* toggleNode, bool on) {
    // The icons sit in the popup beside the toggles, not inside them, so the row is found by
    // comparing pointers. A node that is neither the BGM nor the SE toggle counts as the
    // notification row.
    const char* icon = toggleNode == m_bgmToggle ? "row_icon_1" : toggleNode == m_seToggle ? "row_icon_2" : "row_icon_3";
    engine::Node* anim = m_configPopup ? m_configPopup->getChildByName("pop_anim") : nullptr;
    engine::Node* sprite = anim ? anim->getChildByName(icon) : nullptr;
    if (!sprite) return;
    sprite->setColor(on ? engine::Color3B(0xEE, 0x4F, 0x78) : engine::Color3B(0xB5, 0xA8, 0xA8));
    sprite->setOpacity(on ? 255 : 150);
}

void TitleScene::writeConfig() {
    // Starts from the stored config, so fields the popup does not edit keep their values. This
    // updates GameManager; saving waits for pushCloseConfig.
    UserConfig config = m_game->getUserConfig();
    config.id = 1;
    config.isBGMOn = m_isBGMOn;
    config.isSEOn = m_isSEOn;
    config.isNotiOn = m_isNotiOn;
    m_game->setUserConfig(config);
}

void TitleScene::pushBGM(engine::Ref*, TouchType) {
    m_isBGMOn = !m_isBGMOn;
    initConfig(m_bgmToggle, m_isBGMOn);
    writeConfig();
    // The music is silenced by volume and not stopped, so switching it back on needs no new start
    // of the track.
    SoundManager::getInstance()->setBackgroundMusicVolume(m_isBGMOn ? 1.0f : 0.0f);
}

void TitleScene::pushSE(engine::Ref*, TouchType) {
    m_isSEOn = !m_isSEOn;
    initConfig(m_seToggle, m_isSEOn);
    writeConfig();
    SoundManager::getInstance()->setVolumeSE(m_isSEOn ? 1.0f : 0.0f);
}

void TitleScene::pushNoti(engine::Ref*, TouchType) {
    m_isNotiOn = !m_isNotiOn;
    initConfig(m_notiToggle, m_isNotiOn);
    writeConfig();
    // Switching off ends here with the choice stored; switching on also sets up notifications and
    // registers for remote ones.
    if (!m_isNotiOn) return;
    NativeExt::NotificationNativeBridge::initNotification();
    NativeExt::CommonNativeBridge::registerRemoteNoti();
}

// The settings' pages are the game's own, shipped in res/pages and shown in its web view: no
// outside program is needed to read them.
void TitleScene::pushAgree(engine::Ref*, TouchType) { openOwnPage("privacy.html", "プライバシー", "policyUrl"); }

void TitleScene::pushLicence(engine::Ref*, TouchType) { openOwnPage("licence.html", "ライセンス", "licenceUrl"); }

void TitleScene::pushCredit(engine::Ref*, TouchType) { openOwnPage("credits.html", "クレジット", ""); }

// Only when the wall cannot be made (its layouts missing) does a web address of the master data
// go to the browser instead.
void TitleScene::openOwnPage(const std::string& file, const std::string& title, const std::string& urlWord) {
    if (MoorLark::HouseWall::openPage(this, MoorLark::HouseWall::shippedPageUrl(file), title)) return;
    std::string url = urlWord.empty() ? "" : m_game->getWord(urlWord);
    // rfind with position 0 is a prefix test, so a word that is empty or is not a web address
    // opens nothing.
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) NativeExt::CommonNativeBridge::launchBrowser(url);
}

void TitleScene::pushCloseConfig(engine::Ref*, TouchType) {
    // One save covers however many switches were pressed while the popup was open.
    m_game->saveDataOrTell("settings");
    m_configPlayer.play(m_configOut, false);
    // The lock is released as the closing animation starts, without waiting for its end.
    m_game->setIsPopShow(false);
}
