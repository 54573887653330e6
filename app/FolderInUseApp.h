// What a second copy shows in a window when another copy runs on the same data folder: the
// host's message box over an empty scene, and nothing of the folder touched.
#pragma once

#include "engine/platform/Application.h"

class FolderInUseApp : public engine::Application {
public:
    static constexpr int kExitFolderInUse = 6;
    static constexpr const char* kMessage =
        "すでに起動しています。\n同じデータフォルダのpeltoがほかに動いているため、こちらはデータを読み書きしません。"
        "ウィンドウを閉じてください。";

    FolderInUseApp() { setExitCode(kExitFolderInUse); }
    bool applicationDidFinishLaunching() override;
    // Nothing to save: this copy never opened the folder's files.
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
