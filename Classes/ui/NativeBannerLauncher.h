// NativeBannerLauncher: the host's banner advert (and, on the desktop, where a tap on an advert
// card leads).
#pragma once

#include <string>

class NativeBannerLauncher {
public:
    /// Creates the banner: `flag` shows it once loaded; placements such as "BOTTOM" and
    /// "CENTER_HORIZONTAL".
    static void bannerInstance(bool flag, const std::string& vertical, const std::string& horizontal);
    static void loadBannerView();
    static void showBannerView();
    static void hideBannerView();
};
