// PopupShareWithSS: the share panel of the gacha result, with the picture of the drawn character:
// Twitter, Facebook, save the picture, close. It stays open after a share; the day's first share
// (after the tutorial) pays the reward, whose announcement closes the panel.
#pragma once

#include "engine/core/Types.h"
#include "ui/PopupBase.h"

class PopupShareAlert;

class PopupShareWithSS : public PopupBase {
public:
    static constexpr int kFacebookKey = 0, kTwitterKey = 1, kSaveKey = 2, kCloseKey2 = 3;
    /// Height the picture is shown at.
    static constexpr float kPictureHeight = 360;

    static PopupShareWithSS* create();
    PopupShareWithSS();
    bool init() override;
    void update(float dt) override;

    /// fileName is under the data folder.
    void show(const std::string& fileName, int shareMode);
    void hide();
    int getCharaId() const { return m_charaId; }
    void setCharaId(int id) { m_charaId = id; }
    engine::Vec2 getSS_Size() const { return m_ssSize; }
    void setSS_Size(const engine::Vec2& size) { m_ssSize = size; }
    void setOnCompleteCB(std::function<void()> action) { m_onComplete = std::move(action); }
    const std::function<void()>& getHideCB() const { return m_hideCB; }
    void setHideCB(std::function<void()> action) { m_hideCB = std::move(action); }
    /// The host's share result: only marks the share done (the panel stays).
    void callbackShare(int result);
    void changeShare(bool done, const std::string& text);
    void pushTwitter();
    void pushFacebook();
    void pushScreenshotSave();
    const std::string& getPicturePath() const { return m_picturePath; }
    PopupShareAlert* getAlert() const { return m_alert; }

private:
    void putPicture();
    void openAlert(int type);

    int m_charaId = 1;
    bool m_shareDone = false;
    engine::Vec2 m_ssSize;
    int m_shareMode = 0;
    std::string m_picturePath;
    PopupShareAlert* m_alert = nullptr;
    std::function<void()> m_onComplete;
    std::function<void()> m_hideCB;
    std::string m_prefix = "share_clear";
};
