#include "ui/AdstirLark.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "native/AdNativeBridge.h"
#include "native/CommonNativeBridge.h"
#include "state/AdstirUtil.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"

namespace {
const char* const kEvents[] = {"adstirVideoOnLoad",     "adstirVideoOnFailed",   "adstirVideoOnStart",
                               "adstirVideoOnStartFailed", "adstirVideoOnFinished", "adstirVideoOnReward",
                               "adstirVideoOnRewardCanceled"};
const char kWatchdogKey[] = "adstir_video_watchdog";
// Process-wide like the volumes it guards: the event of a video may reach a newer screen.
char s_watchdogTarget;
// Videos asked for and not yet finished or failed: an end beyond them pays nothing.
int s_videosAsked = 0;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
GameManager* game() { return GameManager::sharedGameManager(); }
}  // namespace

AdstirLark::AdstirLark() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : kEvents) dispatcher->removeCustomEventListeners(name);
    for (const char* name : kEvents) {
        engine::EventListenerCustom* listener =
            dispatcher->addCustomEventListener(name, [this](engine::EventCustom* event) { customEventHandler(event); });
        // Kept alive by us too: a newer lark removes it from the dispatcher before we go.
        m_listeners.emplace_back(listener);
    }
}

AdstirLark::~AdstirLark() {
    *m_self = nullptr;
    m_completion = nullptr;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const auto& listener : m_listeners) dispatcher->removeEventListener(listener.get());
}

void AdstirLark::showVideo(std::function<void()> completion) {
    m_completion = std::move(completion);
    game()->setIsVideoSkipped(false);
    showAdstirVideo();
}

void AdstirLark::showAdstirVideo() {
    SoundManager::getInstance()->setBackgroundMusicVolume(0);
    SoundManager::getInstance()->setEffectVolume(0);
    ++s_videosAsked;
    armWatchdog(kStartTimeout);
    NativeExt::AdNativeBridge::showAdstirVideo();
}

void AdstirLark::customEventHandler(engine::EventCustom* event) {
    const std::string& name = event->getEventName();
    engine::log("AdstirLark::eventHandler > %s", name.c_str());
    if (name == "adstirVideoOnStart") {
        game()->setIsAdstirVideoInitialized(false);
        game()->setIsAdstirVideoPlaying(true);
        armWatchdog(kEndTimeout);
    } else if (name == "adstirVideoOnStartFailed") {
        // A request refused while another video plays leaves that one muted.
        if (s_videosAsked > 0) --s_videosAsked;
        if (s_videosAsked == 0) {
            disarmWatchdog();
            restoreVolumes();
        }
        NativeExt::CommonNativeBridge::showMsgBox(game()->getWord("videoFailed"));
    } else if (name == "adstirVideoOnFinished") {
        onFinished();
    } else if (name == "adstirVideoOnReward") {
        game()->setIsConversion(true);
    } else if (name == "adstirVideoOnRewardCanceled") {
        game()->setIsAdstirVideoPlaying(false);
        restoreVolumes();
    }
}

void AdstirLark::onFinished() {
    game()->setIsAdstirVideoPlaying(false);
    game()->setIsVideoSkipped(!game()->getIsConversion());
    disarmWatchdog();
    if (s_videosAsked == 0) {
        engine::log("AdstirLark: a video reported its end twice; no second reward");
        restoreVolumes();
    } else {
        --s_videosAsked;
        // The completion goes with this video's step: a later showVideo keeps its own, and a
        // screen gone meanwhile gets the hearts but no call.
        std::shared_ptr<AdstirLark*> self = m_self;
        auto completion = std::make_shared<std::function<void()>>(std::move(m_completion));
        m_completion = nullptr;
        scheduler()->runOnMainThread([self, completion] {
            if (grantReward() && *self && *completion) (*completion)();
        });
    }
    engine::log("AdstirLark::eventHandler - call NativeExt::AdNativeBridge::loadAdstirVideo()");
    game()->setIsAdstirVideoInitialized(true);
}

void AdstirLark::noticeVideoResult() {
    bool paid = grantReward();
    std::function<void()> completion = std::move(m_completion);
    m_completion = nullptr;
    if (paid && completion) completion();
}

// False when the hearts could not be stored: they are taken back and the player is told, so
// no screen announces a reward that is not in the file.
bool AdstirLark::grantReward() {
    restoreVolumes();
    MLUtil::AdstirUtil::setAdstirEnable(false);
    return game()->storeChange([] { game()->gainHearts(game()->getParameter("adReward")); }, "rewarded video");
}

void AdstirLark::restoreVolumes() {
    UserConfig config = game()->getUserConfig();
    SoundManager::getInstance()->setBackgroundMusicVolume(config.isBGMOn ? 1.0f : 0.0f);
    SoundManager::getInstance()->setEffectVolume(config.isSEOn ? 1.0f : 0.0f);
}

void AdstirLark::armWatchdog(float seconds) {
    disarmWatchdog();
    scheduler()->scheduleOnce(
        [](float) {
            engine::log("AdstirLark: the video did not report its end; sound restored");
            game()->setIsAdstirVideoPlaying(false);
            restoreVolumes();
        },
        &s_watchdogTarget, seconds, kWatchdogKey);
}

void AdstirLark::disarmWatchdog() { scheduler()->unschedule(kWatchdogKey, &s_watchdogTarget); }
