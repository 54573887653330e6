// The application delegate: launch (display, tables, advert callbacks, player state, interstitial,
// loading scene), and what happens on leaving for and coming back from the background.
#pragma once

#include "platform/Application.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static void initSqlite();
    static void setAdCB();
    /// The custom event an advert code becomes; null for 200 (ignored) and unknown codes.
    static const char* adEventName(int code);
    /// What the host's advert callback does with a code (main thread).
    static void onAdCode(int code);
};
