// Every method the host offers the game, written once: its name and its signature in the
// "(IZLjava/lang/String;)V" form (parameter kinds, then the answer's kind). The game's bridges
// call through these, the hosts answer them, and the tests name them from here.
#pragma once

#include <array>

namespace host {

struct HostMethodName {
    const char* name;
    const char* signature;
};

namespace methods {

// Adverts.
inline constexpr HostMethodName kIsIphone4S{"isIphone4S", "()Z"};
inline constexpr HostMethodName kCreateRectangle{"createRectangle", "(Z)V"};
inline constexpr HostMethodName kShowRectangle{"showRectangle", "()V"};
inline constexpr HostMethodName kHideRectangle{"hideRectangle", "()V"};
inline constexpr HostMethodName kRemoveRectangle{"removeRectangle", "()V"};
inline constexpr HostMethodName kCreateNendNative{"createNendNative", "(IIIIII)V"};
inline constexpr HostMethodName kLoadNendNative{"loadNendNative", "()V"};
inline constexpr HostMethodName kShowNendNative{"showNendNative", "()V"};
inline constexpr HostMethodName kHideNendNative{"hideNendNative", "()V"};
inline constexpr HostMethodName kShowAdstirVideo{"showAdstirVideo", "()V"};
inline constexpr HostMethodName kBannerInstance{"bannerInstance", "(ZLjava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethodName kLoadBannerView{"loadBannerView", "()V"};
inline constexpr HostMethodName kShowBannerView{"showBannerView", "()V"};
inline constexpr HostMethodName kHideBannerView{"hideBannerView", "()V"};
inline constexpr HostMethodName kCreateNADInterstitial{"createNADInterstitial",
                                                       "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethodName kShowNADInterstitialView{"showNADInterstitialView", "()V"};

// The browser, the text field, analytics and the message box.
inline constexpr HostMethodName kOnLaunchBrowser{"onLaunchBrowser", "(Ljava/lang/String;)V"};
inline constexpr HostMethodName kInitTextField{"initTextField", "(FFFFLjava/lang/String;)V"};
inline constexpr HostMethodName kSetTextFieldVisible{"setTextFieldVisible", "(Z)V"};
inline constexpr HostMethodName kSetTextFieldString{"setTextFieldString", "(Ljava/lang/String;)V"};
inline constexpr HostMethodName kDeleteKeyboard{"deleteKeyboard", "()V"};
inline constexpr HostMethodName kGetTextFieldString{"getTextFieldString", "()Ljava/lang/String;"};
inline constexpr HostMethodName kSendScreen{"sendScreen", "(Ljava/lang/String;)V"};
inline constexpr HostMethodName kSendEvent{"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethodName kShowMsg{"showMsg", "(Ljava/lang/String;)V"};

// Rankings (answered through cbSendRanking / cbGetRankingList).
inline constexpr HostMethodName kSendRanking{"sendRanking", "(Ljava/lang/String;J)V"};
inline constexpr HostMethodName kGetRankingList{"getRankingList", "()V"};

// Reminders.
inline constexpr HostMethodName kOnInitNotification{"onInitNotification", "()V"};
inline constexpr HostMethodName kOnRegisterNotificationOnce{"onRegisterNotificationOnce", "(DLjava/lang/String;I)V"};
inline constexpr HostMethodName kOnCancelAll{"onCancelAll", "(I)V"};

// Shares (answered through cbShare) and saved pictures.
inline constexpr HostMethodName kOnShareTwitter{"onShareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethodName kOnShareFacebook{"onShareFacebook", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethodName kOnSaveImageToPhotos{"onSaveImageToPhotos", "(Ljava/lang/String;)V"};

}  // namespace methods

/// All of them, for the hosts that answer every method (a new method is added here too).
inline constexpr std::array kHostMethods{
    methods::kIsIphone4S,
    methods::kCreateRectangle,
    methods::kShowRectangle,
    methods::kHideRectangle,
    methods::kRemoveRectangle,
    methods::kCreateNendNative,
    methods::kLoadNendNative,
    methods::kShowNendNative,
    methods::kHideNendNative,
    methods::kShowAdstirVideo,
    methods::kBannerInstance,
    methods::kLoadBannerView,
    methods::kShowBannerView,
    methods::kHideBannerView,
    methods::kCreateNADInterstitial,
    methods::kShowNADInterstitialView,
    methods::kOnLaunchBrowser,
    methods::kInitTextField,
    methods::kSetTextFieldVisible,
    methods::kSetTextFieldString,
    methods::kDeleteKeyboard,
    methods::kGetTextFieldString,
    methods::kSendScreen,
    methods::kSendEvent,
    methods::kShowMsg,
    methods::kSendRanking,
    methods::kGetRankingList,
    methods::kOnInitNotification,
    methods::kOnRegisterNotificationOnce,
    methods::kOnCancelAll,
    methods::kOnShareTwitter,
    methods::kOnShareFacebook,
    methods::kOnSaveImageToPhotos,
};

}  // namespace host
