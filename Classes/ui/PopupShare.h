// PopupShare: the share panel of the clear and failed screens: Twitter, Facebook, close. Each
// opens the compose dialog; when the host reports the share, the panel hides and, once a day
// after the tutorial, the share reward is paid and announced.
#pragma once

#include "ui/PopupBase.h"

class PopupShareAlert;

class PopupShare : public PopupBase {
public:
    static constexpr int kFacebookKey = 0, kTwitterKey = 1, kCloseKey2 = 2;

    static PopupShare* create();
    PopupShare();
    bool init() override;
    void update(float dt) override;

    void show(int shareMode);
    void hide();
    void setOnCompleteCB(std::function<void()> action) { m_onComplete = std::move(action); }
    void setHideCB(std::function<void()> action) { m_hideCB = std::move(action); }
    /// The host's share result (whatever it is): the panel hides and the reward is checked.
    void callbackShare(int result);
    /// Hides the panel when done.
    void changeShare(bool done, const std::string& text);
    void pushTwitter();
    void pushFacebook();
    PopupShareAlert* getAlert() const { return m_alert; }

private:
    std::string animation(const char* inOut) const;
    void openAlert(int type);

    bool m_shareDone = false;
    int m_shareMode = 0;
    PopupShareAlert* m_alert = nullptr;
    std::function<void()> m_onComplete;
    std::function<void()> m_hideCB;
};
