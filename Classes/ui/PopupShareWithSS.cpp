/*
 * Shows a picture file in the share panel and routes its buttons: Twitter and Facebook open the
 * compose dialog, save hands the file to the host. show() sets the path, mode and animation prefix
 * that the later calls read. A share result takes two steps: callbackShare() sets m_shareDone, and
 * the next update() consumes it and pays the reward if one is due.
 */
#include "ui/PopupShareWithSS.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "native/ShareNativeBridge.h"
#include "state/GameManager.h"
#include "ui/PopupShareAlert.h"
#include "ui/ShareReward.h"

PopupShareWithSS* PopupShareWithSS::create() { return engine::createWithInit<PopupShareWithSS>(); }

PopupShareWithSS::PopupShareWithSS() : PopupBase("res/POP_share.csb", "_in", "_out") {}

bool PopupShareWithSS::init() {
    if (!loadLayout()) return true;
    setContentSize(m_layout->getContentSize());
    m_layout->setVisible(false);
    registerButton(kFacebookKey, "//btn_facebook", [this] { pushFacebook(); });
    registerButton(kTwitterKey, "//btn_twitter", [this] { pushTwitter(); });
    registerButton(kSaveKey, "//btn_save", [this] { pushScreenshotSave(); });
    registerButton(kCloseKey2, "//btn_close", [this] { hide(); });
    m_alert = PopupShareAlert::create();
    if (m_alert) {
        engine::Size window = engine::Director::getInstance()->getWinSize();
        m_alert->setPosition({window.width / 2, window.height / 2});
        m_layout->addChild(m_alert);
    }
    return true;
}

void PopupShareWithSS::putPicture() {
    // The file may have been written again since it was last shown.
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // The cache is keyed by path, so the old entry has to go before addImage() will read the file
    // again.
    cache.removeTextureForKey(m_picturePath);
    engine::Texture2D* picture = cache.addImage(m_picturePath);
    if (!picture) return;
    // Each of these sprites that the layout has gets the picture, whatever the share mode.
    for (const char* name : {"gacha_140", "Failed_120", "Cler_210"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(m_popAnim ? m_popAnim->getChildByName(name) : nullptr);
        if (!sprite) continue;
        sprite->setTexture(picture);
        float height = sprite->getContentSize().height;
        // Scaling by height alone keeps the proportions: a content height of 720 gives 360 / 720 =
        // 0.5. The test avoids a division by zero.
        if (height > 0) sprite->setScale(kPictureHeight / height);
    }
}

void PopupShareWithSS::show(const std::string& fileName, int shareMode) {
    if (!m_layout) return;
    m_shareMode = shareMode;
    m_picturePath = engine::FileUtils::getInstance().getWritablePath() + fileName;
    putPicture();
    setText("share_text", m_game->getWord("popupShareGacha"));
    // Kept in a member because hide() needs the same prefix. A mode other than 1 or 2 falls to
    // "share_clear".
    m_prefix = std::string("share_") + (shareMode == 2 ? "gacha" : shareMode == 1 ? "game" : "clear");
    showWith(m_prefix + m_showName, {kFacebookKey, kTwitterKey, kSaveKey, kCloseKey2});
    // Needed for update() to run and notice m_shareDone.
    scheduleUpdate();
}

void PopupShareWithSS::hide() {
    hideWith(m_prefix + m_hideName, [this] {
        if (m_hideCB) m_hideCB();
    });
}

void PopupShareWithSS::openAlert(int type) {
    // Registered before the dialog opens, so that the result of its send reaches this panel.
    NativeExt::ShareNativeBridge::setCallFunc(
        guarded([](PopupBase* self, int result) { static_cast<PopupShareWithSS*>(self)->callbackShare(result); }));
    if (m_alert) m_alert->show(m_picturePath, type, m_shareMode, m_charaId);
}

void PopupShareWithSS::pushTwitter() { openAlert(0); }
void PopupShareWithSS::pushFacebook() { openAlert(1); }

void PopupShareWithSS::pushScreenshotSave() {
    if (m_picturePath.empty()) return;
    NativeExt::ShareNativeBridge::saveImageToPhotos(m_picturePath);
}

void PopupShareWithSS::callbackShare(int) { m_shareDone = true; }

void PopupShareWithSS::changeShare(bool done, const std::string&) {
    if (done) hide();
}

void PopupShareWithSS::update(float) {
    if (!m_shareDone) return;
    // Cleared before anything else, so one result is handled once, even when no reward is due.
    m_shareDone = false;
    if (!ShareReward::isDue()) return;
    if (m_onComplete) m_onComplete();
    takeFlag();
    // hide() is passed on as the announcement's hide action, so the panel stays behind it until
    // then.
    ShareReward::pay(this, m_shareMode, [this] { hide(); });
}
