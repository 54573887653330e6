// HostPanels: what the desktop host shows in the window where a phone host would show its own
// views — advert placeholders, message boxes, the native text field. DesktopHost changes it,
// HostOverlay draws it.
#pragma once

#include <deque>
#include <string>

namespace host {

struct HostPanels {
    struct Banner {
        bool created = false, showWhenLoaded = false, loaded = false, visible = false;
        std::string vertical = "BOTTOM", horizontal = "CENTER_HORIZONTAL";
        int loads = 0;
    };
    struct Rectangle {
        bool created = false, visible = false;
        /// true: the game scene's place (upper middle); false: the failed screen's (lower middle).
        bool gameScene = true;
    };
    struct Native {
        bool created = false, visible = false;
        int x = 0, y = 0, width = 0, height = 0, frameWidth = 0, frameHeight = 0;
        int loads = 0;
    };
    struct Interstitial {
        bool created = false, visible = false;
        int shows = 0;
    };
    struct TextField {
        bool created = false, visible = false, keyboard = false;
        /// Frame in the host's screen points (320 wide, origin top-left, y down).
        float x = 0, y = 0, width = 0, height = 0;
        std::string placeholder, text;
    };

    Banner banner;
    Rectangle rectangle;
    Native native;
    Interstitial interstitial;
    TextField textField;
    /// Message boxes waiting; the front one is shown.
    std::deque<std::string> messages;
};

}  // namespace host
