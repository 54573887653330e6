// DesktopHost: the host of the desktop program. It does the real thing wherever a desktop can:
// the browser through xdg-open, shares as web links, reminders, analytics and rankings in files
// of the data folder, pictures copied to the pictures folder; adverts, message boxes and the
// text field are drawn over the running scene by its HostOverlay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "HostPanels.h"
#include "HostValue.h"
#include "VideoAdPlayer.h"

namespace host {

class HostOverlay;
struct HostMethodName;
class RankingClient;

class DesktopHost {
public:
    /// File names in the data folder.
    static constexpr const char* kAnalyticsFile = "analytics.log";
    static constexpr const char* kRemindersFile = "reminders.tsv";
    static constexpr const char* kRankingsFile = "rankings.json";
    static constexpr const char* kRankingAccountFile = "ranking_account.json";
    /// Share results handed to cbShare.
    static constexpr int kShareOpened = 0, kShareFailed = 1;

    /// The app's host: created and registered on the first call, never destroyed. `pelto`
    /// calls it once before running.
    static DesktopHost& install();

    /// Registers every host method with the bridge (replacing any other host) and starts the
    /// per-frame overlay update on the Director's scheduler.
    DesktopHost();
    /// Unregisters the methods, stops the update, removes the overlay and stops a video.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The program that opens web addresses ("xdg-open"); tests put a recorder here.
    void setBrowserCommand(const std::string& command) { m_browserCommand = command; }
    /// Where saved pictures go; default $XDG_PICTURES_DIR, else ~/Pictures.
    void setPicturesFolder(const std::string& folder) { m_picturesFolder = folder; }
    /// Rankings go to this pelto-server ("" keeps them in the local file), registering as
    /// `playerName` ("": a generated one) with the account kept in the data folder.
    void setRankingServer(const std::string& url, const std::string& playerName);
    /// Gives queued ranking requests up to 3 s to finish (at the end of the process).
    void finishRankingRequests();
    /// Length of the rewarded video (4 s by default).
    void setVideoSeconds(double seconds) { m_videoSeconds = seconds; }

    HostPanels& panels() { return m_panels; }
    VideoAdPlayer& video() { return *m_video; }
    HostOverlay& overlay() { return *m_overlay; }
    std::string dataPath(const char* fileName) const;

    /// Opens an http(s) address in the browser; anything else is refused (logged).
    bool openBrowser(const std::string& url);

private:
    void registerMethods();
    void registerAdverts();
    void registerCommon();
    void registerTextField();
    void registerServices();
    void on(const HostMethodName& method, std::function<HostValue(const HostArgs&)> fn);
    void changed();

    void showVideo();
    void share(const std::string& url, const std::string& picturePath);
    void saveImage(const std::string& picturePath);
    void sendRanking(const std::string& id, int64_t score);
    void getRankingList();
    void registerReminder(double delay, const std::string& text, int id);

    HostPanels m_panels;
    std::unique_ptr<VideoAdPlayer> m_video;
    std::unique_ptr<HostOverlay> m_overlay;
    std::unique_ptr<RankingClient> m_rankingClient;
    std::string m_browserCommand = "xdg-open";
    std::string m_picturesFolder;
    double m_videoSeconds = 4.0;
};

}  // namespace host
