/*
 * Runs the share panel from the button tap to the daily reward. A tap goes through openAlert(),
 * which registers the host callback and opens the compose dialog; the host's answer reaches
 * callbackShare(), which only sets m_shareDone. update(), scheduled by show(), picks that mark up
 * on a later frame and pays the reward if one is due.
 */
#include "ui/PopupShare.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "native/ShareNativeBridge.h"
#include "state/GameManager.h"
#include "ui/PopupShareAlert.h"
#include "ui/ShareReward.h"

PopupShare* PopupShare::create(bool withScreenshot) {
    auto* panel = new PopupShare(withScreenshot);
    if (!panel->init()) {
        // Deleted by hand because the panel has not been handed to autorelease() yet.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PopupShare::PopupShare(bool withScreenshot)
    : PopupBase(withScreenshot ? "res/POP_share.csb" : "res/POP_share2.csb", "_in", "_out"),
      m_withScreenshot(withScreenshot) {}

bool PopupShare::init() {
    if (!loadLayout()) return true;
    // The picture panel is placed by its size (the gacha result centres it).
    if (m_withScreenshot) setContentSize(m_layout->getContentSize());
    m_layout->setVisible(false);
    if (!m_withScreenshot) setText("share_text", m_game->getWord("popupShareText"));
    registerButtons();
    createAlert();
    return true;
}

void PopupShare::registerButtons() {
    registerButton(kFacebookKey, "//btn_facebook", [this] { pushFacebook(); });
    registerButton(kTwitterKey, "//btn_twitter", [this] { pushTwitter(); });
    if (m_withScreenshot) registerButton(kSaveKey, "//btn_save", [this] { pushScreenshotSave(); });
    registerButton(closeKey(), "//btn_close", [this] { hide(); });
}

// The dialog is a child of the layout, so hiding the panel hides it as well.
void PopupShare::createAlert() {
    m_alert = PopupShareAlert::create();
    if (!m_alert) return;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    m_alert->setPosition({window.width / 2, window.height / 2});
    m_layout->addChild(m_alert);
}

void PopupShare::putPicture(const std::string& fileName) {
    m_picturePath = engine::FileUtils::getInstance().getWritablePath() + fileName;
    // The file may have been written again since it was last shown.
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.removeTextureForKey(m_picturePath);
    engine::Texture2D* picture = cache.addImage(m_picturePath);
    // On a failed load the sprites keep their former texture, but m_picturePath already names the
    // new file.
    if (!picture) return;
    for (const char* name : {"gacha_140", "Failed_120", "Cler_210"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(m_popAnim ? m_popAnim->getChildByName(name) : nullptr);
        if (!sprite) continue;
        sprite->setTexture(picture);
        float height = sprite->getContentSize().height;
        // Brings the picture to the fixed display height and scales the width alike: one 720 high
        // gets 360 / 720 = 0.5. The check above keeps a zero height out of the division.
        if (height > 0) sprite->setScale(kPictureHeight / height);
    }
}

// The plain layout has a clear and a game animation; the picture one also has the gacha's.
std::string PopupShare::prefixFor(int shareMode) const {
    // Without a picture, mode 2 plays the game animation too.
    if (!m_withScreenshot) return shareMode == 0 ? "share_clear" : "share_game";
    // Modes other than 1 and 2 fall back to clear. show() and hide() add the suffix, so mode 2
    // plays "share_gacha_in" and later "share_gacha_out".
    return std::string("share_") + (shareMode == 2 ? "gacha" : shareMode == 1 ? "game" : "clear");
}

void PopupShare::show(int shareMode) { show(std::string(), shareMode); }

void PopupShare::show(const std::string& fileName, int shareMode) {
    if (!m_layout) return;
    m_shareMode = shareMode;
    if (m_withScreenshot) {
        putPicture(fileName);
        setText("share_text", m_game->getWord("popupShareGacha"));
    }
    // Kept in a member so that hide() plays the animation matching this show.
    m_prefix = prefixFor(shareMode);
    if (m_withScreenshot) showWith(m_prefix + m_showName, {kFacebookKey, kTwitterKey, kSaveKey, closeKey()});
    else showWith(m_prefix + m_showName, {kFacebookKey, kTwitterKey, closeKey()});
    scheduleUpdate();
}

// m_hideCB waits for the last frame, unlike the base class's m_onHide, which is not run here.
void PopupShare::hide() {
    hideWith(m_prefix + m_hideName, [this] {
        if (m_hideCB) m_hideCB();
    });
}

void PopupShare::openAlert(int type) {
    // The guarded wrapper matters because the host may answer after this panel has been destroyed.
    NativeExt::ShareNativeBridge::setCallFunc(
        guarded([](PopupBase* self, int result) { static_cast<PopupShare*>(self)->callbackShare(result); }));
    // The plain panel shares text alone.
    if (m_alert) m_alert->show(m_picturePath, type, m_shareMode, m_withScreenshot ? m_charaId : 0);
}

void PopupShare::pushTwitter() { openAlert(PopupShareAlert::kTwitter); }
void PopupShare::pushFacebook() { openAlert(PopupShareAlert::kFacebook); }

void PopupShare::pushScreenshotSave() {
    if (m_picturePath.empty()) return;
    NativeExt::ShareNativeBridge::saveImageToPhotos(m_picturePath);
}

// The result value is ignored, so a cancelled share counts like a finished one if the host reports
// it. The plain panel starts hiding here, before update() looks at the reward.
void PopupShare::callbackShare(int) {
    if (!m_withScreenshot) hide();
    m_shareDone = true;
}

void PopupShare::changeShare(bool done, const std::string&) {
    if (done) hide();
}

void PopupShare::update(float) {
    if (!m_shareDone) return;
    // Cleared before the reward check, so one report is handled once and a share that earns
    // nothing is not tested again every frame.
    m_shareDone = false;
    if (!ShareReward::isDue()) return;
    if (m_withScreenshot) {
        if (m_onComplete) m_onComplete();
        takeFlag();
        // The picture panel stayed open: the announcement's close closes it too.
        ShareReward::pay(this, m_shareMode, [this] { hide(); });
        return;
    }
    takeFlag();
    if (m_onComplete) m_onComplete();
    ShareReward::pay(this, m_shareMode, nullptr);
}
