/*
 * Turns the player's answer about notifications into a stored setting. Both answers pass through
 * storeNotification() and then hide(); only OK first sets up notifications on the host and calls
 * setLocalPush().
 */
#include "ui/PopupPush.h"

#include "native/CommonNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "state/GameManager.h"

PopupPush* PopupPush::create() { return engine::createWithInit<PopupPush>(); }

PopupPush::PopupPush() : PopupBase("res/POP_push.csb", "in", "out") {}

bool PopupPush::init() {
    if (!loadLayout()) return true;
    registerButton(kCloseKey, "//btn_close", [this] { pushClose(); });
    registerButton(kNoKey, "//btn_no", [this] { pushClose(); });
    registerButton(kOKKey, "//btn_ok", [this] { pushOK(); });
    return true;
}

void PopupPush::show() { showWith(m_showName, {kCloseKey}); }

void PopupPush::hide() {
    hideWith(m_hideName, nullptr);
    runOnHide();
}

// Works on a copy of the whole record and writes it back, so the settings not touched here keep
// their values.
void PopupPush::storeNotification(bool on) {
    UserConfig config = m_game->getUserConfig();
    config.id = 1;
    config.isNotiOn = on;
    // The record must reach the next save.
    config.saved = false;
    m_game->setUserConfig(config);
}

// Closing without choosing counts as a refusal: it overwrites an earlier yes.
void PopupPush::pushClose() {
    storeNotification(false);
    hide();
}

void PopupPush::pushOK() {
    NativeExt::NotificationNativeBridge::initNotification();
    NativeExt::CommonNativeBridge::registerRemoteNoti();
    m_game->setLocalPush();
    storeNotification(true);
    hide();
}
