// Banner operations, each one host method.
#include "NativeBannerLauncher.h"

#include "HostBridge.h"

// The signature fixes the argument order: Z takes flag, then one string each for the vertical and
// horizontal placement. V means nothing comes back, so the caller gets no word on whether a banner
// was made.
void NativeBannerLauncher::bannerInstance(bool flag, const std::string& vertical, const std::string& horizontal) {
    host::HostBridge::getInstance().callVoid("bannerInstance", "(ZLjava/lang/String;Ljava/lang/String;)V", flag,
                                             vertical, horizontal);
}

void NativeBannerLauncher::loadBannerView() { host::HostBridge::getInstance().callVoid("loadBannerView", "()V"); }
void NativeBannerLauncher::showBannerView() { host::HostBridge::getInstance().callVoid("showBannerView", "()V"); }
void NativeBannerLauncher::hideBannerView() { host::HostBridge::getInstance().callVoid("hideBannerView", "()V"); }
