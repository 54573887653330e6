// The tour's popup pictures: heart shortage, the rewarded video and its reward, the cool-down on
// the video button, locked stage, reminders, and the share panels with their compose dialog and
// the daily share reward. The popups open over the title as their screens will open them.
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "state/GameManager.h"
#include "tour/TourPopupHost.h"
#include "DesktopHost.h"
#include "Tour.h"

namespace {

const char kPictureFile[] = "tour_share_picture.png";

void prepareGame() {
    GameManager* game = GameManager::sharedGameManager();
    game->setTutorialProgress(kTutorialDone);
    game->setHeart(1);
    game->setIsMovieEnable(true);
    game->setIsDailyShare(true);
    // The clock check of a real run may still be under way; the cool-down needs its verdict.
    game->setIsVerifiedTimeCorrect(true);
    game->setRequireClearCount(3);
    host::DesktopHost& desktop = host::DesktopHost::install();
    // Played in real time: as short as keeps the first picture's count at "あと 3 秒" (it is taken
    // a few hundredths of a second in).
    desktop.setVideoSeconds(2.5);
    // The share links are made, not opened: a tour has no browser to show them.
    desktop.setBrowserCommand("true");
}

bool exists(const char* path) { return Tour::find(path) != nullptr; }

// A picture to share: the screen as it is now, as the gacha saves its result.
void savePicture() {
    Tour::saveScreen(engine::FileUtils::getInstance().getWritablePath() + kPictureFile);
}

TourStep open(void (*fn)(TourPopupHost*)) {
    return TourStep::run([fn] {
        if (TourPopupHost* host = TourPopupHost::get()) fn(host);
    });
}

std::vector<TourEntry> entries() {
    using S = TourStep;
    const double popIn = 0.6, popOut = 0.8;
    return {
        {"popup-heart-shortage", {S::run(prepareGame), open([](TourPopupHost* h) { h->openHeartShortage(); }), S::wait(popIn)}},
        {"popup-video", {S::tap("tour_heart_shortage btn_reward"), S::wait(0.2)}},
        {"popup-reward-heart",
         {S::waitForReal([] { return host::DesktopHost::install().video().phase() == host::VideoAdPlayer::Phase::Ended; }, 60),
          S::wait(0.1), S::tap("ad_video_close"), S::waitFor([] { return exists("tour_reward_heart"); }, 5), S::wait(popIn)}},
        {"popup-heart-shortage-cooldown",
         {S::tap("tour_reward_heart btn_close"), S::wait(popOut), open([](TourPopupHost* h) { h->openHeartShortage(); }),
          S::wait(popIn)}},
        {"popup-locked-stage",
         {S::tap("tour_heart_shortage btn_close"), S::wait(popOut), open([](TourPopupHost* h) { h->openLockedStage(0); }),
          S::wait(popIn)}},
        {"popup-locked-stage-no-release",
         {S::tap("tour_locked_stage btn_close"), S::wait(popOut), open([](TourPopupHost* h) { h->openLockedStage(1); }),
          S::wait(popIn)}},
        {"popup-push",
         {S::tap("tour_locked_stage btn_close"), S::wait(popOut), open([](TourPopupHost* h) { h->openPush(); }), S::wait(popIn)}},
        {"popup-share", {S::tap("tour_push btn_no"), S::wait(popOut), open([](TourPopupHost* h) { h->openShare(0); }), S::wait(popIn)}},
        {"popup-share-compose", {S::tap("tour_share btn_twitter"), S::wait(popIn)}},
        {"popup-share-typed", {S::tap("host_text_field"), S::type(" きょうも楽しかった！"), S::wait(0.2)}},
        {"popup-share-heart",
         {S::tap("tour_share alert_button_send"), S::waitFor([] { return exists("popup_share_heart"); }, 5), S::wait(popIn)}},
        {"popup-share-picture",
         {S::tap("popup_share_heart btn_close"), S::wait(popOut), S::run(savePicture),
          open([](TourPopupHost* h) { h->openShareWithPicture(kPictureFile, 1); }), S::wait(popIn)}},
        {"popup-share-picture-compose", {S::tap("tour_share_picture btn_twitter"), S::wait(popIn)}},
        {"popup-share-facebook",
         {S::tap("tour_share_picture alert_button_cancel"), S::wait(popOut), S::tap("tour_share_picture btn_facebook"),
          S::wait(popIn)}},
        // No picture: back to the title with every popup closed, for the groups after this one.
        {"",
         {S::tap("tour_share_picture alert_button_cancel"), S::wait(popOut), S::tap("tour_share_picture btn_close"),
          S::wait(popOut), S::waitFor([] { return !GameManager::sharedGameManager()->getIsPopShow(); }, 2)}},
    };
}

TourGroup group(10, entries);

}  // namespace
