// The tour's loading pictures: the screen every launch starts on. With the bundled data the
// check is over within a frame, so the tour opens the loading screen once more against a server
// that takes the connection and never answers (a socket of its own that listens and is never
// read), as a player on a bad network meets it: first the plain line, then the seconds counted.
// Once pictured, the silent server is closed: the loading gives up on it at once (the connection
// is refused), keeps the stored data and opens the title, where the next group begins.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "Tour.h"

namespace {

int s_silentServer = -1;
std::string s_keptAssetUrl;

/// A listening socket on a free local port; its URL, or "" when none can be made.
std::string openSilentServer() {
    s_silentServer = socket(AF_INET, SOCK_STREAM, 0);
    if (s_silentServer < 0) return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (bind(s_silentServer, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(s_silentServer, 4) != 0 ||
        getsockname(s_silentServer, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(s_silentServer);
        s_silentServer = -1;
        return "";
    }
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

void openLoadingAgainstSilentServer() {
    GameSettings& settings = GameSettings::getInstance();
    s_keptAssetUrl = settings.assetUrl;
    std::string url = openSilentServer();
    if (url.empty()) engine::log("tour: no local socket for the silent server; the loading picture shows a quick check");
    else settings.assetUrl = url;
    if (engine::Scene* scene = LoadingScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// The loading counts the wait in real seconds (headless frames run faster than real time): the
// picture of the counted wait is taken as soon as the count shows, not a guessed time later.
bool showsSecondsWaited() {
    auto* label = dynamic_cast<engine::ui::Text*>(Tour::find("Text_loading"));
    return label && label->getString().find("秒）") != std::string::npos;
}

void closeSilentServer() {
    GameSettings::getInstance().assetUrl = s_keptAssetUrl;
    if (s_silentServer >= 0) close(s_silentServer);
    s_silentServer = -1;
}

// The screen name stays "Title" from before the loading opened again: the loading must be gone too.
bool onTitle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    bool loading = scene && !scene->getChildren().empty() && dynamic_cast<LoadingScene*>(scene->getChildren().front());
    return !loading && GameManager::sharedGameManager()->getScreenName() == "Title";
}

std::vector<TourEntry> entries() {
    using S = TourStep;
    return {
        {"loading", {S::run(openLoadingAgainstSilentServer), S::wait(0.5)}},
        {"loading-waiting", {S::waitForReal(showsSecondsWaited, 60)}},
        {"", {S::run(closeSilentServer), S::waitForReal(onTitle, 30), S::wait(0.5)}},
    };
}

TourGroup loadingGroup(5, entries);

}  // namespace
