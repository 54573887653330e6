// WebView: state kept on the game side, the message pump and the page's picture.
#include "web/WebView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/Touch.h"
#include "platform/Window.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "web/WebHelperProcess.h"
#include "web/WebViewProtocol.h"

namespace engine::ui {

using webproto::Kind;
using webproto::Writer;

namespace {
// A static inside a function is built on first use and shared by all web views. While it is empty,
// ensureHelper falls back to the default path.
std::string& helperPathOverride() {
    static std::string path;
    return path;
}
}  // namespace

WebView::WebView() = default;

WebView::~WebView() {
    // The listener's lambda captures this node as a bare pointer, so it must not outlive it in the
    // dispatcher.
    if (m_wheelListener) Director::getInstance()->getEventDispatcher()->removeEventListener(m_wheelListener.get());
}

WebView* WebView::create() { return createWithInit<WebView>(); }

bool WebView::init() {
    if (!Widget::init()) return false;
    // Comes after Widget::init, which sets the anchor to the centre and would overwrite this.
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    m_page = Node::create();
    // Hidden until handleFrame has a picture to show.
    m_page->setVisible(false);
    addChild(m_page);
    m_wheelListener = EventListenerCustom::create(Window::kMouseWheelEvent, [this](EventCustom* e) { onWheel(e); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_wheelListener.get(), this);
    scheduleUpdate();
    return true;
}

void WebView::setHelperPath(const std::string& path) { helperPathOverride() = path; }

pid_t WebView::getHelperPid() const { return m_helper && m_helper->isRunning() ? m_helper->getPid() : -1; }

void WebView::setResponseTimeout(std::chrono::milliseconds timeout) {
    // Kept as well as passed on, since a helper object made later takes its timeout from here in
    // ensureHelper.
    m_timeout = timeout;
    if (m_helper) m_helper->setResponseTimeout(timeout);
}

// Starts the helper on first need and again after it was stopped or lost, reusing the same object.
// The path is read at each start, so a changed override counts from the next one. On success
// sendState queues size, scheme and visibility before the caller can queue anything, so a Load
// finds them already sent.
bool WebView::ensureHelper() {
    if (m_helper && m_helper->isRunning()) return true;
    if (!m_helper) m_helper = std::make_unique<WebHelperProcess>();
    m_helper->setResponseTimeout(m_timeout);
    const std::string& configured = helperPathOverride();
    std::string error;
    if (!m_helper->start(configured.empty() ? WebHelperProcess::defaultHelperPath() : configured, error)) {
        log("WebView: the page helper cannot start (%s)", error.c_str());
        return false;
    }
    sendState();
    return true;
}

// A new helper knows nothing: tell it what the node already is.
void WebView::sendState() {
    m_helper->send(Writer(Kind::SetSize).i32(pageWidth()).i32(pageHeight()).finish());
    m_helper->send(Writer(Kind::SetScheme).text(m_scheme).finish());
    m_helper->send(Writer(Kind::SetVisible).u32(isVisible() ? 1 : 0).finish());
}

// Hides the old picture at once, then queues the load; the outcome arrives later through pump.
// m_loading and m_loadStarted are set only once a helper runs, and they arm the time limit in
// checkLoadTime.
void WebView::loadURL(const std::string& url) {
    m_url = url;
    m_hasFrame = false;
    m_page->setVisible(false);
    // A page stuck in a script would never take the load: start over with a fresh helper.
    if (!m_responsive && m_helper) m_helper->stop();
    // Reset without calling m_onResponsive. A fresh helper reporting that it is responsive then
    // changes nothing, and handleMessage ignores it.
    m_responsive = true;
    if (!ensureHelper()) return failNow(url);
    m_loading = true;
    m_loadStarted = std::chrono::steady_clock::now();
    m_helper->send(Writer(Kind::Load).text(url).finish());
}

void WebView::failNow(const std::string& url) {
    // Reported from the frame loop, as every other outcome, never from inside loadURL.
    m_loading = false;
    // There is room for one failure: a second failed load before the next pump replaces the
    // address, and one report goes out for the latter.
    m_failurePending = true;
    m_pendingFailure = url;
}

// Without a running helper the callback is called right here, before this method returns.
// Otherwise it waits in m_evaluations until the result with its id arrives, or until helperLost
// answers it with false and the reason.
void WebView::evaluateJS(const std::string& script, EvaluateCallback done) {
    if (!m_helper || !m_helper->isRunning()) {
        if (done) done(false, "no page");
        return;
    }
    const uint32_t id = m_nextEvaluation++;
    // A script without a callback gets no entry; its result finds no id in the map and is dropped.
    if (done) m_evaluations[id] = std::move(done);
    m_helper->send(Writer(Kind::Evaluate).u32(id).text(script).finish());
}

void WebView::setJavascriptInterfaceScheme(const std::string& scheme) {
    m_scheme = scheme;
    // With no helper running the stored scheme is enough, as sendState passes it to the next one.
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::SetScheme).text(scheme).finish());
}

void WebView::setVisible(bool visible) {
    Widget::setVisible(visible);
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::SetVisible).u32(visible ? 1 : 0).finish());
}

void WebView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Stretches the picture at hand until one of the new size comes: a 400x300 texture on a node
    // resized to 800x600 gets scale 2 both ways.
    if (m_texture && m_page) {
        m_page->setScale(size.width / float(m_texture->getPixelsWide()), size.height / float(m_texture->getPixelsHigh()));
    }
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::SetSize).i32(pageWidth()).i32(pageHeight()).finish());
}

int WebView::pageWidth() const {
    // Rounded, then held between 1 and the protocol's limit, so an empty node still asks for a
    // page: a width of 0.3 rounds to 0 and becomes 1.
    return std::clamp(int(std::lround(getContentSize().width)), 1, webproto::kMaxPageSide);
}

int WebView::pageHeight() const {
    return std::clamp(int(std::lround(getContentSize().height)), 1, webproto::kMaxPageSide);
}

void WebView::onEnter() {
    Widget::onEnter();
    // onExit told the helper that the page is hidden, so the node's own visibility has to be sent
    // again on the way back.
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::SetVisible).u32(isVisible() ? 1 : 0).finish());
}

void WebView::onExit() {
    // Off the scene nobody sees the page: no pictures until it comes back.
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::SetVisible).u32(0).finish());
    Widget::onExit();
}

void WebView::update(float) {
    // Callbacks may remove (and so release) this node: keep it alive until the pump is done.
    RefPtr<WebView> keepAlive(this);
    pump();
}

// One round per frame, in a fixed order: a failure left by failNow, then the messages that
// arrived, then the loss of the helper, and the load's time limit last. Messages come before the
// loss, so a Finished that arrived just before the helper died is still reported.
void WebView::pump() {
    if (m_failurePending) {
        m_failurePending = false;
        if (m_onFailed) m_onFailed(this, m_pendingFailure);
    }
    if (!m_helper || !m_helper->isRunning()) return;
    std::string lost;
    auto messages = m_helper->poll(lost);
    for (const auto& body : messages) handleMessage(body);
    // handleMessage only notes that the page's process is gone. Here it becomes a loss of the
    // whole helper, which is stopped so that the next loadURL starts a new one.
    if (lost.empty() && !m_pageGone.empty()) {
        lost = "the page's process " + m_pageGone;
        m_pageGone.clear();
        m_helper->stop();
    }
    if (!lost.empty()) return helperLost(lost);
    checkLoadTime();
}

// A server that takes the connection and never answers must not keep the page loading for ever.
void WebView::checkLoadTime() {
    if (!m_loading || std::chrono::steady_clock::now() - m_loadStarted < m_loadTimeout) return;
    log("WebView: loading %s took too long", m_url.c_str());
    // Cleared before the callback, which may call loadURL and set it again for the new load.
    m_loading = false;
    if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::Stop).finish());
    if (m_onFailed) m_onFailed(this, m_url);
}

void WebView::handleMessage(const std::vector<uint8_t>& body) {
    webproto::Reader message(body.data(), body.size());
    switch (message.kind()) {
    case Kind::Finished: {
        const std::string url = message.text().value_or(m_url);
        m_loading = false;
        if (m_onFinished) m_onFinished(this, url);
        break;
    }
    case Kind::Failed: {
        const std::string url = message.text().value_or(m_url);
        // The texts are read in the order they were written, the address first and the reason
        // second, so the address must be taken out before this line.
        log("WebView: loading %s failed (%s)", url.c_str(), message.text().value_or("").c_str());
        m_loading = false;
        if (m_onFailed) m_onFailed(this, url);
        break;
    }
    case Kind::EvaluateResult: {
        auto id = message.u32();
        auto ok = message.u32();
        auto text = message.text();
        auto it = id ? m_evaluations.find(*id) : m_evaluations.end();
        if (it == m_evaluations.end() || !ok || !text) break;
        // Taken out of the map before the call: the callback may run evaluateJS, which changes the
        // map, and no answer can reach it twice.
        EvaluateCallback done = std::move(it->second);
        m_evaluations.erase(it);
        done(*ok != 0, *text);
        break;
    }
    case Kind::SchemeLink: {
        auto url = message.text();
        if (url && m_onJSCallback) m_onJSCallback(this, *url);
        break;
    }
    case Kind::Frame: {
        auto w = message.i32(), h = message.i32();
        // The sides are checked before they are multiplied into a byte count. An 800x600 picture,
        // for example, needs 1,920,000 bytes.
        if (!w || !h || *w < 1 || *h < 1 || *w > webproto::kMaxPageSide || *h > webproto::kMaxPageSide) break;
        const uint8_t* pixels = message.bytes(size_t(*w) * size_t(*h) * 4);
        // Until the page has loaded the pictures are of a blank page: whatever the node covers
        // (a loading indicator) stays in sight.
        if (pixels && !m_loading) handleFrame(*w, *h, pixels);
        // Sent whether the picture was drawn or skipped because of a load; the helper hears that
        // this frame is dealt with in both cases.
        if (m_helper && m_helper->isRunning()) m_helper->send(Writer(Kind::FrameDone).finish());
        break;
    }
    case Kind::PageGone:
        // A missing text becomes "ended", because pump recognises the event by the string not
        // being empty.
        m_pageGone = message.text().value_or("ended");
        break;
    case Kind::Responsive: {
        const bool responsive = message.u32().value_or(1) != 0;
        // Repeated reports stop here, so the listener hears only changes. A message without a
        // value counts as responsive.
        if (responsive == m_responsive) break;
        m_responsive = responsive;
        if (!responsive) log("WebView: the page is not responding");
        if (m_onResponsive) m_onResponsive(this, responsive);
        break;
    }
    default:
        break;  // Ready, Pong: the pump's own business
    }
}

// The picture is drawn as strips of rows: one huge textured quad is beyond what the software
// renderer draws cleanly, and strips cost nothing on the others.
bool WebView::replaceTexture(int width, int height) {
    constexpr int kStripRows = 128;
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!raw) return false;
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithSurface(SurfacePtr(raw))) return false;
    // Replaced only after the new texture is ready; a failure above leaves the old picture and its
    // strips in place.
    m_texture = std::move(texture);
    m_page->removeAllChildren();
    for (int top = 0; top < height; top += kStripRows) {
        const int rows = std::min(kStripRows, height - top);
        Sprite* strip = Sprite::createWithTexture(m_texture.get(), Rect(0, float(top), float(width), float(rows)));
        if (!strip) continue;
        strip->setAnchorPoint({0, 0});
        // Texture rows count from the top, node positions from the bottom. At height 300 the
        // strips start at rows 0, 128 and 256 with 128, 128 and 44 rows, and land at y 172, 44 and
        // 0.
        strip->setPosition({0, float(height - top - rows)});
        m_page->addChild(strip);
    }
    return true;
}

void WebView::handleFrame(int width, int height, const uint8_t* pixels) {
    // The texture is rebuilt only when the picture's size changes; otherwise its pixels are
    // overwritten in place and the strips stay.
    if (!m_texture || m_texture->getPixelsWide() != width || m_texture->getPixelsHigh() != height) {
        if (!replaceTexture(width, height)) return;
    }
    // The helper sends cairo's premultiplied BGRA; the texture holds straight RGBA.
    SDL_Surface* surface = m_texture->getSurface();
    if (!surface) return;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels + size_t(y) * size_t(width) * 4;
        // The incoming rows are packed tightly, while the surface may pad its rows, so each side
        // steps by its own row length.
        auto* out = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            const uint8_t a = in[3];
            // Divides the alpha back out: with alpha 128 a stored 64 becomes 64 * 255 / 128 = 127.
            // Alpha 0 is handled apart to avoid dividing by zero, and the cap catches a colour
            // above its alpha, such as 130 at 128, which would give 258 and wrap round.
            const auto straight = [a](uint8_t c) { return a == 0 ? 0 : a == 255 ? c : uint8_t(std::min(255, c * 255 / a)); };
            out[0] = straight(in[2]);
            out[1] = straight(in[1]);
            out[2] = straight(in[0]);
            out[3] = a;
        }
    }
    m_texture->markPixelsChanged();
    // The strips are laid out in picture pixels, so this scale fits them to the node: a 500x400
    // picture on a 1000x800 node is drawn at 2.
    m_page->setScale(getContentSize().width / float(width), getContentSize().height / float(height));
    m_page->setVisible(true);
    m_hasFrame = true;
}

void WebView::helperLost(const std::string& reason) {
    log("WebView: %s", reason.c_str());
    // Remembered because the flag is cleared before the callbacks, one of which may start a new
    // load.
    const bool wasLoading = m_loading;
    m_loading = false;
    m_hasFrame = false;
    m_page->setVisible(false);
    // The waiting callbacks move to a local map first. One of them may load again and evaluate a
    // new script, whose entry then goes into the emptied member and not into the map being walked.
    auto evaluations = std::move(m_evaluations);
    m_evaluations.clear();
    for (auto& [id, done] : evaluations) done(false, reason);
    if (wasLoading && m_onFailed) m_onFailed(this, m_url);
    if (m_onGone) m_onGone(this);
}

void WebView::forwardPointer(int phase, const Vec2& worldPoint) {
    if (!m_helper || !m_helper->isRunning()) return;
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The point is in node units from the bottom left, the page counts pixels from the top left.
    // On a 400x300 node, (100, 50) becomes x 100 and y 250.
    const int x = int(std::lround(p.x * pageWidth() / size.width));
    const int y = int(std::lround((size.height - p.y) * pageHeight() / size.height));
    m_helper->send(Writer(Kind::Pointer).u32(uint32_t(phase)).i32(x).i32(y).finish());
}

bool WebView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the widget does not claim is not sent, so the page sees no Down for it.
    if (!Widget::onTouchBegan(touch, event)) return false;
    forwardPointer(int(webproto::PointerPhase::Down), touch->getLocation());
    return true;
}

void WebView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    forwardPointer(int(webproto::PointerPhase::Move), touch->getLocation());
}

void WebView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    // Sent even when the finger lifts off the node and the listeners got CANCELED, so the page's
    // Down is still followed by an Up; the coordinates may then lie outside the page.
    forwardPointer(int(webproto::PointerPhase::Up), touch->getLocation());
}

void WebView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    forwardPointer(int(webproto::PointerPhase::Cancel), touch->getLocation());
}

void WebView::onWheel(EventCustom* event) {
    const auto* wheel = static_cast<const Window::MouseWheel*>(event->getUserData());
    // The wheel arrives as a custom event and passes none of the widget's touch tests, so
    // visibility and position are checked here.
    if (!wheel || !isVisible() || !isAncestorsVisible() || !hitTest(wheel->location)) return;
    if (!m_helper || !m_helper->isRunning()) return;
    m_helper->send(Writer(Kind::Wheel).i32(int(wheel->dx)).i32(int(wheel->dy)).finish());
}

}  // namespace engine::ui
