#include "ui/PopupShare.h"

#include "engine/core/Director.h"
#include "native/ShareNativeBridge.h"
#include "state/GameManager.h"
#include "ui/PopupShareAlert.h"
#include "ui/ShareReward.h"

PopupShare* PopupShare::create() { return engine::createWithInit<PopupShare>(); }

PopupShare::PopupShare() : PopupBase("res/POP_share2.csb", "_in", "_out") {}

bool PopupShare::init() {
    if (!loadLayout()) return true;
    m_layout->setVisible(false);
    setText("share_text", m_game->getWord("popupShareText"));
    registerButton(kFacebookKey, "//btn_facebook", [this] { pushFacebook(); });
    registerButton(kTwitterKey, "//btn_twitter", [this] { pushTwitter(); });
    registerButton(kCloseKey2, "//btn_close", [this] { hide(); });
    m_alert = PopupShareAlert::create();
    if (m_alert) {
        engine::Size window = engine::Director::getInstance()->getWinSize();
        m_alert->setPosition({window.width / 2, window.height / 2});
        m_layout->addChild(m_alert);
    }
    return true;
}

std::string PopupShare::animation(const char* inOut) const {
    return std::string(m_shareMode == 0 ? "share_clear" : "share_game") + inOut;
}

void PopupShare::show(int shareMode) {
    m_shareMode = shareMode;
    showWith(animation("_in"), {kFacebookKey, kTwitterKey, kCloseKey2});
    scheduleUpdate();
}

void PopupShare::hide() {
    hideWith(animation("_out"), [this] {
        if (m_hideCB) m_hideCB();
    });
}

void PopupShare::openAlert(int type) {
    NativeExt::ShareNativeBridge::setCallFunc(
        guarded([](PopupBase* self, int result) { static_cast<PopupShare*>(self)->callbackShare(result); }));
    if (m_alert) m_alert->show("", type, m_shareMode, 0);
}

void PopupShare::pushTwitter() { openAlert(PopupShareAlert::kTwitter); }
void PopupShare::pushFacebook() { openAlert(PopupShareAlert::kFacebook); }

void PopupShare::callbackShare(int) {
    hide();
    m_shareDone = true;
}

void PopupShare::changeShare(bool done, const std::string&) {
    if (done) hide();
}

void PopupShare::update(float) {
    if (!m_shareDone) return;
    m_shareDone = false;
    if (!ShareReward::isDue()) return;
    takeFlag();
    if (m_onComplete) m_onComplete();
    ShareReward::pay(this, m_shareMode, nullptr);
}
