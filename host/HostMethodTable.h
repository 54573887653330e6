// Every method the host activity offers the game, by name and signature.
#pragma once

#include <array>

namespace host {

struct HostMethodName {
    const char* name;
    const char* signature;
};

// Surplus entries fail to compile, but missing ones would leave null pointers at the end.
inline constexpr std::array<HostMethodName, 33> kHostMethods{{
    {"isIphone4S", "()Z"},
    {"createRectangle", "(Z)V"},
    {"showRectangle", "()V"},
    {"hideRectangle", "()V"},
    {"removeRectangle", "()V"},
    {"createNendNative", "(IIIIII)V"},
    {"loadNendNative", "()V"},
    {"showNendNative", "()V"},
    {"hideNendNative", "()V"},
    {"showAdstirVideo", "()V"},
    {"onLaunchBrowser", "(Ljava/lang/String;)V"},
    {"initTextField", "(FFFFLjava/lang/String;)V"},
    {"setTextFieldVisible", "(Z)V"},
    {"setTextFieldString", "(Ljava/lang/String;)V"},
    {"deleteKeyboard", "()V"},
    {"getTextFieldString", "()Ljava/lang/String;"},
    {"sendScreen", "(Ljava/lang/String;)V"},
    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"showMsg", "(Ljava/lang/String;)V"},
    {"sendRanking", "(Ljava/lang/String;J)V"},
    {"getRankingList", "()V"},
    {"bannerInstance", "(ZLjava/lang/String;Ljava/lang/String;)V"},
    {"loadBannerView", "()V"},
    {"showBannerView", "()V"},
    {"hideBannerView", "()V"},
    {"onInitNotification", "()V"},
    {"onRegisterNotificationOnce", "(DLjava/lang/String;I)V"},
    {"onCancelAll", "(I)V"},
    {"onShareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"onShareFacebook", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"onSaveImageToPhotos", "(Ljava/lang/String;)V"},
    {"createNADInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"showNADInterstitialView", "()V"},
}};

}  // namespace host
