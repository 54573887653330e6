// WebView: a web page inside the scene graph. The page lives in a helper process (WebKitGTK in
// pelto-webview); its pictures arrive as frames and are drawn by a child sprite, so the page moves,
// scales and hides with the node. Touches on the node are forwarded to the page: a tap clicks, a
// drag scrolls. The helper dying or hanging never blocks the game: the page is reported lost.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/Widget.h"

namespace engine {
class Sprite;
class Texture2D;
class WebHelperProcess;
class EventListenerCustom;
class EventCustom;
}  // namespace engine

namespace engine::ui {

class WebView : public Widget {
public:
    using ccWebViewCallback = std::function<void(WebView* sender, const std::string& url)>;
    /// ok false: the script threw, or the page went away first. `result` is JSON (or the error).
    using EvaluateCallback = std::function<void(bool ok, const std::string& result)>;

    WebView();
    ~WebView() override;
    static WebView* create();
    bool init() override;

    /// Starts the helper when needed. Every outcome arrives later, from the frame loop.
    void loadURL(const std::string& url);
    void evaluateJS(const std::string& script) { evaluateJS(script, nullptr); }
    void evaluateJS(const std::string& script, EvaluateCallback done);
    /// Links with this scheme ("market") go to the JavaScript callback instead of being followed.
    void setJavascriptInterfaceScheme(const std::string& scheme);

    void setOnDidFinishLoading(ccWebViewCallback callback) { m_onFinished = std::move(callback); }
    void setOnDidFailLoading(ccWebViewCallback callback) { m_onFailed = std::move(callback); }
    void setOnJSCallback(ccWebViewCallback callback) { m_onJSCallback = std::move(callback); }
    /// The helper ended or stopped answering, or the page's own process ended: the page is gone
    /// until the next loadURL.
    void setOnProcessGone(std::function<void(WebView*)> callback) { m_onGone = std::move(callback); }
    /// The page stopped answering (false: a script that never returns) or answers again (true).
    /// The next loadURL after it stopped starts a fresh page.
    void setOnResponsiveChanged(std::function<void(WebView*, bool)> callback) { m_onResponsive = std::move(callback); }
    bool isPageResponsive() const { return m_responsive; }

    void setVisible(bool visible) override;
    void setContentSize(const Size& size) override;
    /// Whether a picture of the page is shown: one taken after the last load finished.
    bool hasPageFrame() const { return m_hasFrame; }
    /// The page's last picture (straight RGBA), or null before the first.
    Texture2D* getPageTexture() const { return m_texture.get(); }
    /// The helper's process id, or -1 (tests stop or kill it).
    pid_t getHelperPid() const;
    /// How long the helper may stay silent before it is taken for hung (default 10 s).
    void setResponseTimeout(std::chrono::milliseconds timeout);
    /// How long a load may take before it is stopped and reported failed (default 30 s).
    void setLoadTimeout(std::chrono::milliseconds timeout) { m_loadTimeout = timeout; }
    /// Overrides the helper program for every later web view ("" restores the default).
    static void setHelperPath(const std::string& path);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    bool ensureHelper();
    void sendState();
    void pump();
    void handleMessage(const std::vector<uint8_t>& body);
    void handleFrame(int width, int height, const uint8_t* pixels);
    bool replaceTexture(int width, int height);
    void helperLost(const std::string& reason);
    void failNow(const std::string& url);
    void checkLoadTime();
    void forwardPointer(int phase, const Vec2& worldPoint);
    void onWheel(EventCustom* event);
    int pageWidth() const;
    int pageHeight() const;

    std::unique_ptr<WebHelperProcess> m_helper;
    std::chrono::milliseconds m_timeout{10000};
    std::chrono::milliseconds m_loadTimeout{30000};
    std::chrono::steady_clock::time_point m_loadStarted;
    std::string m_scheme;
    std::string m_url;
    bool m_loading = false;       // a load was asked and has not finished or failed yet
    std::string m_pendingFailure; // a failure found inside loadURL, reported on the next frame
    bool m_failurePending = false;
    bool m_hasFrame = false;
    Node* m_page = nullptr;  // holds the picture's strips, scaled to the content size
    RefPtr<Texture2D> m_texture;
    RefPtr<EventListenerCustom> m_wheelListener;
    uint32_t m_nextEvaluation = 1;
    std::map<uint32_t, EvaluateCallback> m_evaluations;
    ccWebViewCallback m_onFinished, m_onFailed, m_onJSCallback;
    std::function<void(WebView*)> m_onGone;
    std::function<void(WebView*, bool)> m_onResponsive;
    bool m_responsive = true;
    std::string m_pageGone;  // why the page's process ended, handled once the frame's messages are read
};

}  // namespace engine::ui
