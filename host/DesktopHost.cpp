// The desktop host's methods. Answers the phone would send later (share results, ranking
// confirmations) are posted to the next frame, so the game never hears them inside its own call.
#include "DesktopHost.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "HostOverlay.h"
#include "LocalRankingStore.h"
#include "ProcessLauncher.h"
#include "RankingClient.h"
#include "ReminderStore.h"
#include "ShareLinks.h"
#include "TextLine.h"

namespace host {

namespace {
// Turns the game's named host calls into desktop actions. Each registered lambda unpacks its
// arguments with the accessors here and then either edits m_panels and calls changed(), which
// makes the overlay redraw at its next update, or works directly on a file, a picture or the
// browser. Answers to the game travel through later() and the cb functions, not as return values.
// The accessors use std::get, which throws on the wrong kind, so index and type must agree with
// the signature string given to on(); the bridge marshals the arguments to that signature
// beforehand.
const std::string& text(const HostArgs& a, size_t i) { return std::get<std::string>(a[i]); }
bool flag(const HostArgs& a, size_t i) { return std::get<bool>(a[i]); }
int32_t number(const HostArgs& a, size_t i) { return std::get<int32_t>(a[i]); }
float decimal(const HostArgs& a, size_t i) { return std::get<float>(a[i]); }

HostValue none() { return std::monostate{}; }

// The bridge runs a receiver at once when it is already on the main thread, so this queue is what
// creates the delay. The function runs after its caller has returned, so lambdas passed here must
// capture by value.
void later(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(fn));
}

std::string nowText() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

// An empty variable counts as unset. With neither variable usable the result is "./Pictures",
// relative to the working directory.
std::string defaultPicturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

// Searching backwards from position 0 can match only at the start of the string. The test is
// case-sensitive, so an upper-case scheme is refused.
bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// A store link of the phone ("market://details?id=…", the more-apps wall's) opens the store's web
// page for the same app, as a phone without the store app does.
std::string webAddressOf(const std::string& url) {
    // Only the query moves over: for a link ending in "details?id=abc", the "id=abc" behind the
    // prefix is appended unchanged. Other store links, such as a search, come back as they were
    // and then fail openBrowser's check.
    const std::string store = "market://details?";
    if (url.rfind(store, 0) != 0) return url;
    return "https://play.google.com/store/apps/details?" + url.substr(store.size());
}
}  // namespace

DesktopHost& DesktopHost::install() {
    static DesktopHost* instance = new DesktopHost();
    static bool flushAtExit = [] {
        // The app's host lives to the end of the process: the last ranking send gets a moment.
        return std::atexit([] { instance->finishRankingRequests(); }) == 0;
    }();
    (void)flushAtExit;
    return *instance;
}

void DesktopHost::finishRankingRequests() {
    if (m_rankingClient && !m_rankingClient->finish(std::chrono::seconds(3)))
        engine::log("DesktopHost: the ranking server did not answer the last request before the end");
}

// The video player comes first because the overlay keeps a reference to it. The overlay in turn
// must exist before the methods are registered and the update is scheduled, since both use
// m_overlay.
DesktopHost::DesktopHost() : m_video(std::make_unique<VideoAdPlayer>()) {
    m_overlay = std::make_unique<HostOverlay>(m_panels, *m_video);
    registerMethods();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false,
                                                                   [this](float) { m_overlay->update(); });
}

DesktopHost::~DesktopHost() {
    m_rankingClient.reset();
    HostBridge::getInstance().unregisterAll();
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    m_overlay.reset();
    m_video.reset();
}

// Plain concatenation: the writable path has to end with its own separator.
std::string DesktopHost::dataPath(const char* fileName) const {
    return engine::FileUtils::getInstance().getWritablePath() + fileName;
}

void DesktopHost::on(const HostMethodName& method, std::function<HostValue(const HostArgs&)> fn) {
    HostBridge::getInstance().registerMethod(method, std::move(fn));
}

// Only sets a mark, so several changes within one frame cost a single rebuild.
void DesktopHost::changed() { m_overlay->markDirty(); }

void DesktopHost::registerMethods() {
    HostBridge::getInstance().unregisterAll();
    registerAdverts();
    registerCommon();
    registerTextField();
    registerServices();
}

// The store link is translated before the check, so it arrives there as a web address and passes.
bool DesktopHost::openBrowser(const std::string& link) {
    const std::string url = webAddressOf(link);
    if (!isWebAddress(url)) {
        engine::log("DesktopHost: not a web address; browser not opened");
        return false;
    }
    return ProcessLauncher::spawn({m_browserCommand, url});
}

void DesktopHost::showVideo() {
    if (!m_video->start(m_videoSeconds)) {
        // A video is already on screen: this request cannot start.
        later([] { cbAd(103); });
        return;
    }
    changed();
}

void DesktopHost::share(const std::string& url, const std::string& picturePath) {
    // A web share link carries no picture.
    if (!picturePath.empty()) engine::log("DesktopHost: shared without the picture %s", picturePath.c_str());
    // The browser is started now and only the answer waits. A refused address and a failed start
    // both give kShareFailed.
    int result = openBrowser(url) ? kShareOpened : kShareFailed;
    later([result] { cbShare(result); });
}

void DesktopHost::saveImage(const std::string& picturePath) {
    namespace fs = std::filesystem;
    // The error_code overloads keep file system errors from throwing. The code itself is not read;
    // the returned booleans decide. If the folder cannot be created, copy_file fails further down
    // and logs that.
    std::error_code ec;
    if (!fs::is_regular_file(picturePath, ec)) {
        engine::log("DesktopHost: no picture at %s; nothing saved", picturePath.c_str());
        return;
    }
    fs::path folder = m_picturesFolder.empty() ? defaultPicturesFolder() : m_picturesFolder;
    fs::create_directories(folder, ec);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    // The stamp takes 21 characters and a terminator, which fits the 32 bytes.
    std::strftime(stamp, sizeof stamp, "pelto-%Y%m%d-%H%M%S", std::localtime(&now));
    std::string ext = fs::path(picturePath).extension().string();
    fs::path target = folder / (stamp + ext);
    // The stamp has a resolution of one second, so a second picture in the same second gets "-2",
    // the next "-3". copy_file without options does not overwrite, so a file that appears after
    // this test makes the save fail instead of being replaced.
    for (int n = 2; fs::exists(target, ec); ++n) target = folder / (std::string(stamp) + "-" + std::to_string(n) + ext);
    if (!fs::copy_file(picturePath, target, ec)) {
        engine::log("DesktopHost: cannot save the picture to %s", target.string().c_str());
        return;
    }
    engine::log("DesktopHost: picture saved to %s", target.string().c_str());
}

void DesktopHost::setRankingServer(const std::string& url, const std::string& playerName) {
    m_rankingClient.reset();
    if (url.empty()) return;
    m_rankingClient = std::make_unique<RankingClient>(
        RankingClient::Options{url, playerName, dataPath(kRankingAccountFile)}, [](std::function<void()> fn) { later(std::move(fn)); });
}

void DesktopHost::sendRanking(const std::string& id, int64_t score) {
    if (m_rankingClient) {
        // Confirmed only when the server took it; otherwise no callback, as on a phone.
        m_rankingClient->sendScore(id, score, [id] { cbSendRanking(id); });
        return;
    }
    LocalRankingStore(dataPath(kRankingsFile)).submit(id, score);
    later([id] { cbSendRanking(id); });
}

void DesktopHost::getRankingList() {
    if (m_rankingClient) {
        m_rankingClient->requestList([](const std::string& doc) { cbGetRankingList(doc); });
        return;
    }
    std::string doc = LocalRankingStore(dataPath(kRankingsFile)).listDocument();
    later([doc] { cbGetRankingList(doc); });
}

void DesktopHost::registerReminder(double delay, const std::string& message, int id) {
    ReminderStore(dataPath(kRemindersFile)).add(std::time(nullptr), delay, message, id);
}

void DesktopHost::registerAdverts() {
    auto& p = m_panels;
    on(methods::kIsIphone4S, [](const HostArgs&) { return HostValue(false); });
    on(methods::kCreateRectangle, [this, &p](const HostArgs& a) {
        p.rectangle = {true, true, flag(a, 0)};
        changed();
        return none();
    });
    on(methods::kShowRectangle, [this, &p](const HostArgs&) {
        p.rectangle.visible = p.rectangle.created;
        changed();
        return none();
    });
    on(methods::kHideRectangle, [this, &p](const HostArgs&) {
        p.rectangle.visible = false;
        changed();
        return none();
    });
    on(methods::kRemoveRectangle, [this, &p](const HostArgs&) {
        p.rectangle.created = p.rectangle.visible = false;
        changed();
        return none();
    });
    on(methods::kCreateNendNative, [this, &p](const HostArgs& a) {
        p.native = {true, true, number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                    p.native.loads};
        changed();
        return none();
    });
    on(methods::kLoadNendNative, [this, &p](const HostArgs&) {
        if (p.native.created) ++p.native.loads;
        changed();
        return none();
    });
    on(methods::kShowNendNative, [this, &p](const HostArgs&) {
        p.native.visible = p.native.created;
        changed();
        return none();
    });
    on(methods::kHideNendNative, [this, &p](const HostArgs&) {
        p.native.visible = false;
        changed();
        return none();
    });
    on(methods::kShowAdstirVideo, [this](const HostArgs&) {
        showVideo();
        return none();
    });
    on(methods::kBannerInstance, [this, &p](const HostArgs& a) {
        p.banner = {true, flag(a, 0), false, false, text(a, 1), text(a, 2), p.banner.loads};
        changed();
        return none();
    });
    on(methods::kLoadBannerView, [this, &p](const HostArgs&) {
        if (!p.banner.created) return none();
        p.banner.loaded = true;
        ++p.banner.loads;
        p.banner.visible = p.banner.showWhenLoaded;
        changed();
        return none();
    });
    on(methods::kShowBannerView, [this, &p](const HostArgs&) {
        p.banner.visible = p.banner.created;
        changed();
        return none();
    });
    on(methods::kHideBannerView, [this, &p](const HostArgs&) {
        p.banner.visible = false;
        changed();
        return none();
    });
    on(methods::kCreateNADInterstitial, [&p](const HostArgs&) {
        p.interstitial.created = true;
        return none();
    });
    on(methods::kShowNADInterstitialView, [this, &p](const HostArgs&) {
        if (!p.interstitial.created) return none();
        p.interstitial.visible = true;
        ++p.interstitial.shows;
        changed();
        return none();
    });
}

void DesktopHost::registerCommon() {
    on(methods::kOnLaunchBrowser, [this](const HostArgs& a) {
        openBrowser(text(a, 0));
        return none();
    });
    on(methods::kSendScreen, [this](const HostArgs& a) {
        TextLine::append(dataPath(kAnalyticsFile), {nowText(), "screen", text(a, 0)});
        return none();
    });
    on(methods::kSendEvent, [this](const HostArgs& a) {
        TextLine::append(dataPath(kAnalyticsFile), {nowText(), "event", text(a, 0), text(a, 1), text(a, 2)});
        return none();
    });
    on(methods::kShowMsg, [this](const HostArgs& a) {
        m_panels.messages.push_back(text(a, 0));
        changed();
        return none();
    });
}

void DesktopHost::registerTextField() {
    auto& f = m_panels.textField;
    on(methods::kInitTextField, [this, &f](const HostArgs& a) {
        f = {true, false, false, decimal(a, 0), decimal(a, 1), decimal(a, 2), decimal(a, 3), text(a, 4), ""};
        changed();
        return none();
    });
    on(methods::kSetTextFieldVisible, [this, &f](const HostArgs& a) {
        m_overlay->pullText();
        f.visible = f.created && flag(a, 0);
        changed();
        return none();
    });
    on(methods::kSetTextFieldString, [this, &f](const HostArgs& a) {
        f.text = text(a, 0);
        changed();
        return none();
    });
    on(methods::kDeleteKeyboard, [this, &f](const HostArgs&) {
        m_overlay->pullText();
        f.keyboard = false;
        changed();
        return none();
    });
    on(methods::kGetTextFieldString, [this, &f](const HostArgs&) {
        m_overlay->pullText();
        return HostValue(f.text);
    });
}

void DesktopHost::registerServices() {
    on(methods::kSendRanking, [this](const HostArgs& a) {
        sendRanking(text(a, 0), std::get<int64_t>(a[1]));
        return none();
    });
    on(methods::kGetRankingList, [this](const HostArgs&) {
        getRankingList();
        return none();
    });
    on(methods::kOnInitNotification, [this](const HostArgs&) {
        engine::log("DesktopHost: reminders are kept in %s", dataPath(kRemindersFile).c_str());
        return none();
    });
    on(methods::kOnRegisterNotificationOnce, [this](const HostArgs& a) {
        registerReminder(std::get<double>(a[0]), text(a, 1), std::get<int32_t>(a[2]));
        return none();
    });
    on(methods::kOnCancelAll, [this](const HostArgs& a) {
        ReminderStore(dataPath(kRemindersFile)).cancel(number(a, 0));
        return none();
    });
    on(methods::kOnShareTwitter, [this](const HostArgs& a) {
        share(ShareLinks::twitterUrl(text(a, 0)), text(a, 1));
        return none();
    });
    on(methods::kOnShareFacebook, [this](const HostArgs& a) {
        share(ShareLinks::facebookUrl(text(a, 0)), text(a, 1));
        return none();
    });
    on(methods::kOnSaveImageToPhotos, [this](const HostArgs& a) {
        saveImage(text(a, 0));
        return none();
    });
}

}  // namespace host
