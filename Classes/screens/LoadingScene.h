// The first scene of every run: brings newer master data from the asset server into the database,
// fills the game state's master cache, loads the physics bodies and moves on to the title.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
}

class LoadingScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;

    void checkVersionData();
    void reloadMasterData();
    void onCompleteRequestVersion(engine::HttpResponse* response);
    void onCompleteRequestMaster(engine::HttpClient* client, engine::HttpResponse* response);
    /// Fills the master cache of the game state from the tables and checks the clock.
    static void initData();
    void onInitFinish();

    /// The two document addresses of the configured server and environment.
    static std::string versionUrl();
    static std::string masterUrl();
    /// What follows the loading scene (the title when unset): the designer tools' stage.
    static void setNextScene(std::function<engine::Scene*()> factory) { s_nextScene = std::move(factory); }

    /// True while the scene says that the file could not take the master data: a failure of the
    /// launch (told as one), not of a save in play.
    static bool isStoppingUnstorable() { return s_stoppingUnstorable; }
    /// What the loading line says the scene waits for (shown with the seconds once it takes long).
    const std::string& getWaitingFor() const { return m_waitingFor; }

private:
    void showWaitingFor(const std::string& what);
    /// The import could not be stored (a full disk): told, and the game goes no further.
    void stopUnstorable();
    void refreshWaitingText();
    engine::Node* m_layout = nullptr;
    int64_t m_serverVersion = 0;
    bool m_finished = false;
    std::string m_waitingFor;
    std::chrono::steady_clock::time_point m_waitStart;
    int m_shownSeconds = -1;
    static std::function<engine::Scene*()> s_nextScene;
    static bool s_stoppingUnstorable;
};
