// PopupShare: the share panel: Twitter, Facebook, close, and with a screenshot (the gacha result)
// also the picture and its save button. Each share opens the compose dialog. The plain panel
// (clear and failed screens) hides when the host reports the share; the picture panel stays
// open and closes with the reward's announcement. Either way the day's first share after the
// tutorial pays the share reward.
#pragma once

#include "engine/core/Types.h"
#include "ui/PopupBase.h"

class PopupShareAlert;

class PopupShare : public PopupBase {
public:
    static constexpr int kFacebookKey = 0, kTwitterKey = 1;
    /// The plain panel closes with key 2; the picture panel saves with 2 and closes with 3.
    static constexpr int kSaveKey = 2;
    static constexpr bool kWithScreenshot = true;
    /// Height the picture is shown at.
    static constexpr float kPictureHeight = 360;

    static PopupShare* create(bool withScreenshot = false);
    explicit PopupShare(bool withScreenshot = false);
    bool init() override;
    void update(float dt) override;

    bool getWithScreenshot() const { return m_withScreenshot; }
    void show(int shareMode);
    /// The picture panel's show: fileName is under the data folder.
    void show(const std::string& fileName, int shareMode);
    void hide();
    int getCharaId() const { return m_charaId; }
    void setCharaId(int id) { m_charaId = id; }
    engine::Vec2 getSS_Size() const { return m_ssSize; }
    void setSS_Size(const engine::Vec2& size) { m_ssSize = size; }
    void setOnCompleteCB(std::function<void()> action) { m_onComplete = std::move(action); }
    const std::function<void()>& getHideCB() const { return m_hideCB; }
    void setHideCB(std::function<void()> action) { m_hideCB = std::move(action); }
    /// The host's share result (whatever it is): marks the share done; the plain panel hides.
    void callbackShare(int result);
    /// Hides the panel when done.
    void changeShare(bool done, const std::string& text);
    void pushTwitter();
    void pushFacebook();
    void pushScreenshotSave();
    const std::string& getPicturePath() const { return m_picturePath; }
    PopupShareAlert* getAlert() const { return m_alert; }

private:
    int closeKey() const { return m_withScreenshot ? 3 : 2; }
    void registerButtons();
    void createAlert();
    void putPicture(const std::string& fileName);
    std::string prefixFor(int shareMode) const;
    void openAlert(int type);

    bool m_withScreenshot;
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
