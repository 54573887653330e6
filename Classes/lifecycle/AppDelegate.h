// The application delegate: launch (display, tables, advert callbacks, player state, interstitial,
// loading scene), and what happens on leaving for and coming back from the background.
#pragma once

#include <string>

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static void initSqlite();
    /// Proves the database can be opened with the key, read and written; when it cannot, marks
    /// it unusable (which tells the player once) and returns false.
    static bool openDatabase();
    /// The player's message when the launch finds the file unusable: a message box of the host.
    static void tellDatabaseProblem(const std::string& reason);
    static void setAdCB();
    /// The custom event an advert code becomes; null for 200 (ignored) and unknown codes.
    static const char* adEventName(int code);
    /// What the host's advert callback does with a code (main thread).
    static void onAdCode(int code);

private:
    /// The launch found the file unusable: an empty scene, and the run's exit code says so.
    bool stopUnusable();
    /// The launch is over (the player's data read): a later failure is a save's, told by its screen.
    static bool s_launched;
};
