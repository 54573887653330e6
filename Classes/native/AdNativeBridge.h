// AdNativeBridge: the game's door to the host's adverts (rectangle, native, rewarded video) and
// the receiver of the host's advert callback.
#pragma once

#include <functional>

namespace NativeExt {

class AdNativeBridge {
public:
    /// The callback every advert code goes to (main thread; the host bridge hands codes sent
    /// from other threads over to it). Replaces the earlier one.
    static void setAdCallBack(std::function<void(int)> callback);

    static bool isIphone4s();
    static void createRectangle(bool flag);
    static void showRectangle();
    static void hideRectangle();
    static void removeRectangle();
    static void createNendNative(int x, int y, int width, int height, int frameWidth, int frameHeight);
    static void loadNendNative();
    static void showNendNative();
    static void hideNendNative();
    static void showAdstirVideo();
    /// The video service needs no preparation on this host: calls nothing.
    static void initAdstirVideo();
};

}  // namespace NativeExt
