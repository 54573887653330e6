// PopupShareAlert: the compose dialog of a share. The host's native text field holds the
// editable text (prepared for Twitter, empty for Facebook); the picture shows below it; send
// hands text and picture to the host's share, cancel just closes.
#pragma once

#include <string>

#include "ui/PopupBase.h"

class PopupShareAlert : public PopupBase {
public:
    enum kShareType { kTwitter = 0, kFacebook = 1 };
    /// The dialog is drawn for a screen this wide and scaled to the window.
    static constexpr float kDrawnWidth = 750;

    static PopupShareAlert* create();
    PopupShareAlert();
    bool init() override;

    void show(const std::string& picturePath, int type, int shareMode, int charaId);
    void hide();

    /// The text the field starts with. Downloaded texts are copied in, never read as a format.
    static std::string prepareText(int type, int shareMode, int charaId);
    /// Where the host's text field goes on a window of that size (host points).
    static engine::Vec2 textFieldOrigin(float width, float height);

private:
    void showPicture(const std::string& picturePath);
    void setDialogButton(const char* name, bool send);
    void closeDialog(bool send);

    int m_shareMode = 0;
    int m_type = kTwitter;
    std::string m_picturePath;
    /// The frame the layout gives the picture.
    engine::Size m_pictureBox;
};
