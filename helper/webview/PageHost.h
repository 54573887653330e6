// PageHost: one WebKitGTK page in an off-screen window, driven by the game over a socket.
// It answers the messages of engine/web/WebViewProtocol.h and sends the page's pictures back.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "engine/web/WebViewProtocol.h"

class PageHost {
public:
    explicit PageHost(int socketFd);
    ~PageHost();
    /// Builds the window and the page and says Ready. False when GTK or WebKit cannot start.
    bool start();
    bool isDead() const { return m_dead; }

private:
    static gboolean onSocket(gint fd, GIOCondition condition, gpointer self);
    static gboolean onFrameTimer(gpointer self);
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void onEvaluated(GObject* view, GAsyncResult* result, gpointer data);
    static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean onProbeTimer(gpointer self);
    static void onProbeAnswered(GObject* view, GAsyncResult* result, gpointer self);
    void setResponsive(bool responsive);
    static void onSnapshot(GObject* view, GAsyncResult* result, gpointer self);

    void readSocket();
    void handle(engine::webproto::Reader& message);
    void handlePointer(engine::webproto::PointerPhase phase, int x, int y);
    void evaluate(uint32_t id, const std::string& script);
    void runScript(const std::string& script);
    void resize(int width, int height);
    void send(std::vector<uint8_t> message);
    void quit();

    int m_fd;
    guint m_socketSource = 0;
    guint m_frameTimer = 0;
    guint m_probeTimer = 0;
    gint64 m_probeSent = 0;   // when the unanswered probe went out, 0 when none is out
    bool m_responsive = true;
    bool m_loading = false;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    engine::webproto::Framer m_framer;
    std::string m_scheme;
    int m_width = 320, m_height = 480;
    bool m_visible = false;
    bool m_frameOutstanding = false;  // sent, not yet taken by the game
    bool m_snapshotRunning = false;
    bool m_loadFailed = false;        // the current load already reported a failure
    bool m_dead = false;
    // The pointer as the game forwards it: a press that barely moves is a tap, else it scrolls.
    bool m_pointerDown = false;
    bool m_dragging = false;
    int m_downX = 0, m_downY = 0, m_lastX = 0, m_lastY = 0;
};
