// Banner operations, each one host method.
#include "ui/NativeBannerLauncher.h"

#include "data/GameSettings.h"
#include "ui/HouseWall.h"
#include "HostBridge.h"
#include "HostOverlay.h"
#include "PromoCards.h"

void NativeBannerLauncher::bannerInstance(bool flag, const std::string& vertical, const std::string& horizontal) {
    // The desktop host's slots show the maker's apps: the setting may hide them, and a tap on one
    // opens its entry on the recommended-apps page.
    host::HostOverlay::setAdvertsShown(GameSettings::getInstance().advertsShown);
    host::PromoCards::setOnTap([](const std::string& appId) { MoorLark::HouseWall::openEntry(appId); });
    host::HostBridge::getInstance().callVoid(host::methods::kBannerInstance, flag, vertical, horizontal);
}

void NativeBannerLauncher::loadBannerView() {
    host::HostBridge::getInstance().callVoid(host::methods::kLoadBannerView);
}
void NativeBannerLauncher::showBannerView() {
    host::HostBridge::getInstance().callVoid(host::methods::kShowBannerView);
}
void NativeBannerLauncher::hideBannerView() {
    host::HostBridge::getInstance().callVoid(host::methods::kHideBannerView);
}
