// pelto: the desktop program. Reads flags and settings, prepares the data folder, runs the app.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/DataFolderLock.h"
#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "designer/SessionPlayer.h"
#include "designer/StageRunner.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UserDefault.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "screens/TitleScene.h"
#include "ui/NativeBannerLauncher.h"
#include "CommandLine.h"
#include "DemoApp.h"
#include "DesktopHost.h"
#include "FolderInUseApp.h"
#include "Gallery.h"
#include "PeltoVersion.h"
#include "Tour.h"

namespace {
constexpr int kFolderReady = 0;
constexpr int kFolderUnusable = 2;

// Held until the process ends; closed on exec, so no helper we start keeps it.
DataFolderLock& folderLock() {
    static DataFolderLock lock;
    return lock;
}

// Only a plain game (or demo) in a window says it in a message box; every other run says it on stderr.
bool tellsInAWindow(const CommandLine& cl) {
    return !cl.headless && cl.stage == 0 && cl.playTmx.empty() && cl.tourDir.empty() && !cl.session;
}

// Another copy has the folder: this one touches none of its files (no log, no database).
int tellFolderInUse(const CommandLine& cl, const std::string& dir) {
    if (!tellsInAWindow(cl)) {
        std::fprintf(stderr, "pelto: the data folder %s is in use by another running pelto; this one ends and touches nothing\n",
                     dir.c_str());
        return FolderInUseApp::kExitFolderInUse;
    }
    host::DesktopHost::install();
    FolderInUseApp app;
    engine::RunOptions options;
    options.frames = cl.frames;
    options.screenshotPath = cl.screenshot;
    int code = app.run(options);
    return code == 1 ? 1 : FolderInUseApp::kExitFolderInUse;
}

// The lock comes before anything of the folder is opened, the log's rotation included.
int prepareDataFolder(const CommandLine& cl) {
    auto& files = engine::FileUtils::getInstance();
    std::string dir = cl.dataDir.empty() ? engine::FileUtils::defaultWritablePath() : cl.dataDir;
    files.setWritablePath(dir);
    if (!files.isDirectoryExist(files.getWritablePath())) {
        std::fprintf(stderr, "pelto: cannot create the data folder %s\n", dir.c_str());
        return kFolderUnusable;
    }
    DataFolderLock::Result locked = folderLock().acquire(files.getWritablePath());
    if (locked == DataFolderLock::Result::kInUse) return tellFolderInUse(cl, dir);
    // Not lockable at all (a read-only folder): nothing can be saved there either, so the
    // database check decides; the run goes on and says why it is unguarded.
    if (locked == DataFolderLock::Result::kUnavailable)
        std::fprintf(stderr, "pelto: %s; going on without the lock\n", folderLock().problem().c_str());
    engine::Log::setFile(files.getWritablePath() + "pelto.log");
    engine::UserDefault::getInstance().reload();
    return kFolderReady;
}

// The folder holding res/: from the executable's place, else the --config file's or the
// environment's res_root (a copy of the program kept apart from its resources).
bool findResources(const CommandLine& cl) {
    auto& files = engine::FileUtils::getInstance();
    if (files.getResourceRoot().empty()) {
        auto& settings = GameSettings::getInstance();
        if (!cl.configFile.empty()) settings.loadFile(cl.configFile);
        settings.applyEnvironment();
        std::string root = settings.resRoot;
        settings.clear();
        if (!engine::FileUtils::holdsResources(root)) {
            std::fprintf(stderr, "pelto: the game's resources are not found: no res/ in ../share/pelto beside the program, "
                                 "and res_root (PELTO_RES_ROOT) names no folder holding one\n");
            return false;
        }
        files.setResourceRoot(root);
    }
    engine::log("resources: %sres", files.getResourceRoot().c_str());
    return true;
}

bool loadSettings(const CommandLine& cl) {
    auto& settings = GameSettings::getInstance();
    std::string defaults = engine::FileUtils::getInstance().fullPathForFilename("res/settings.conf");
    if (defaults.empty()) engine::log("settings: res/settings.conf not found; using the environment only");
    else settings.loadFile(defaults);
    if (!cl.configFile.empty() && !settings.loadFile(cl.configFile)) return false;
    settings.applyEnvironment();
    if (!cl.assetUrl.empty() && !settings.set("asset_url", cl.assetUrl)) return false;
    if (!cl.assetEnv.empty() && !settings.set("asset_env", cl.assetEnv)) return false;
    return true;
}
// On the command line an unusable database is one line on stderr, and the run ends at once.
void tellDatabaseProblemOnStderr(const std::string& reason) {
    std::fprintf(stderr, "pelto: the database cannot be used: %s. Nothing of this run is saved; the file is left as it was.\n",
                 reason.c_str());
    if (engine::Application::getInstance())
        engine::Application::getInstance()->setExitCode(StageRunner::kExitDatabaseUnusable);
    engine::Director::getInstance()->end();
}

// The last line of a run with --profile.
void printProfile(const CommandLine& cl, const engine::Application& app) {
    if (!cl.profile) return;
    for (const std::string& line : app.getFrameProfile().sceneSummaries()) std::printf("%s\n", line.c_str());
    std::printf("%s\n", app.getFrameProfile().summary().c_str());
    std::fflush(stdout);
}

// A designer run: one stage right after loading, ended by its result (or the frame limit).
int runStage(const CommandLine& cl, const engine::RunOptions& options) {
    StageRunner::Options run;
    run.stage = cl.stage;
    run.event = cl.event;
    run.tmxPath = cl.playTmx;
    run.shots = cl.aim.empty() ? cl.shots : cl.aim;
    run.trace = cl.trace;
    run.frames = cl.frames;
    run.endWhenIdle = cl.headless;
    run.mode = cl.survey  ? StageRunner::Mode::kSurvey
               : cl.solve ? StageRunner::Mode::kSolve
               : cl.autoplay ? StageRunner::Mode::kAutoplay
               : !cl.aim.empty() ? StageRunner::Mode::kAim
               : cl.shots.empty() ? StageRunner::Mode::kPlay : StageRunner::Mode::kShots;
    std::string error;
    StageRunner& runner = StageRunner::getInstance();
    if (!runner.configure(run, error)) {
        std::fprintf(stderr, "pelto: %s\n", error.c_str());
        return 2;
    }
    LoadingScene::setNextScene([&runner] { return runner.firstScene(); });
    engine::RunOptions stageOptions = options;
    // Headless: only the screenshot is drawn, unless the draw is being profiled.
    stageOptions.drawEveryFrame = cl.profile;
    stageOptions.frames = 0;               // the runner counts the stage's own frames
    AppDelegate app;
    app.setExitCode(runner.exitCode());
    int code = app.run(stageOptions);
    runner.report();  // at a frame limit or a closed window: the result so far
    printProfile(cl, app);
    return code == 1 ? 1 : runner.exitCode();
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("pelto %s\n", PELTO_VERSION);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pelto: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (int code = prepareDataFolder(cl); code != kFolderReady) return code;
    if (!findResources(cl)) return 1;
    if (!loadSettings(cl)) return 2;

    engine::RunOptions options;
    options.headless = cl.headless;
    options.frames = cl.frames;
    options.screenshotPath = cl.screenshot;
    options.profile = cl.profile;
    // The desktop stands in for the phone's host layer (adverts, shares, rankings, browser …).
    host::DesktopHost::install().setRankingServer(GameSettings::getInstance().rankingUrl, GameSettings::getInstance().playerName);
    if (cl.demo || cl.physicsDemo) {
        DemoApp demo(cl.physicsDemo);
        int code = demo.run(options);
        printProfile(cl, demo);
        return code;
    }
    bool stageRun = cl.stage > 0 || !cl.playTmx.empty();
    // A window has the host's message box; a headless or designer run has stderr.
    if (cl.headless || stageRun) DatabaseStatus::setListener(tellDatabaseProblemOnStderr);
    if (stageRun) return runStage(cl, options);
    if (cl.gallery) {
        bool quitSoon = cl.headless && cl.frames == 0;
        LoadingScene::setNextScene([quitSoon] {
            // The whole window is the gallery: no advert strip over its last row.
            NativeBannerLauncher::hideBannerView();
            engine::Scene* gallery = createGalleryScene();
            // Headless with no frame limit: two seconds of animation, then the screenshot.
            if (gallery && quitSoon) {
                auto left = std::make_shared<int>(120);
                gallery->schedule([left](float) {
                    if (--*left == 0) engine::Director::getInstance()->end();
                }, "gallery_quit");
            }
            return gallery;
        });
    }
    if (!cl.tourDir.empty() && !Tour::start(cl.tourDir)) {
        std::fprintf(stderr, "pelto: cannot create the tour folder %s\n", cl.tourDir.c_str());
        return 2;
    }
    // Headless, a tour draws only the frames it pictures (unless the draw is being profiled).
    if (!cl.tourDir.empty()) options.drawEveryFrame = cl.profile;
    if (cl.session) {
        SessionPlayer::getInstance().start();
        // Headless, a session is played as fast as it simulates: only the screenshot is drawn.
        options.drawEveryFrame = cl.profile;
    }
    // Headless without a frame limit: leave shortly after the title shows, instead of spinning.
    if (cl.headless && cl.frames == 0 && cl.tourDir.empty() && !cl.session) TitleScene::setQuitAfterFrames(30);
    AppDelegate app;
    int code = app.run(options);
    printProfile(cl, app);
    // The session's last line comes after the quit's save.
    return cl.session ? SessionPlayer::getInstance().finish(code) : code;
}
