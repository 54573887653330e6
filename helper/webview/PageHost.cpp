// The helper's page: messages in, page events and pictures out. Runs GTK's own main loop, so
// the game's loop never waits on WebKit.
#include "PageHost.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glib-unix.h>

using namespace engine::webproto;

namespace {
// A press that moves less than this (page pixels) is a tap, not a drag.
constexpr int kTapSlop = 12;
// How often a fresh picture may be taken while the page is shown.
constexpr guint kFrameIntervalMs = 50;
// The page is asked a trivial script this often; one left unanswered this long means the page
// is stuck (WebKit's own notice does not come for a page that is only being pictured).
constexpr guint kProbeIntervalMs = 500;
constexpr gint64 kProbePatienceUs = 3 * G_USEC_PER_SEC;

// WebKit returns null while the view has no address, and a std::string must not be built from
// null.
std::string uriOf(WebKitWebView* view) {
    const gchar* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}
}  // namespace

PageHost::PageHost(int socketFd) : m_fd(socketFd) {}

PageHost::~PageHost() {
    if (m_frameTimer) g_source_remove(m_frameTimer);
    if (m_probeTimer) g_source_remove(m_probeTimer);
    if (m_socketSource) g_source_remove(m_socketSource);
    if (m_window) gtk_widget_destroy(m_window);
}

bool PageHost::start() {
    m_window = gtk_offscreen_window_new();
    m_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    if (!m_window || !m_view) return false;
    // The page is read back as pixels off screen: accelerated compositing only adds work on the
    // game's display server, where the game's own frames then wait to be shown (2.7–8 ms a frame
    // under Xvfb while a page loaded).
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(m_view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    resize(m_width, m_height);
    gtk_widget_show_all(m_window);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
    m_probeTimer = g_timeout_add(kProbeIntervalMs, onProbeTimer, this);
    m_socketSource = g_unix_fd_add(m_fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onSocket, this);
    m_frameTimer = g_timeout_add(kFrameIntervalMs, onFrameTimer, this);
    send(Writer(Kind::Ready).finish());
    return true;
}

gboolean PageHost::onSocket(gint, GIOCondition, gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    host->readSocket();
    if (!host->m_dead) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE destroys the source, so the id is zeroed to keep the destructor
    // from removing it again.
    host->m_socketSource = 0;
    return G_SOURCE_REMOVE;
}

void PageHost::readSocket() {
    uint8_t buffer[64 * 1024];
    // Takes at most 64 KiB per call and never waits, so GTK's loop keeps running. If more is
    // queued, GLib calls onSocket again.
    const ssize_t got = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) return quit();  // the game is gone: so are we
    m_framer.append(buffer, static_cast<size_t>(got));
    while (auto body = m_framer.next()) {
        Reader message(body->data(), body->size());
        handle(message);
        // A Quit or a failed send while handling a message ends the host, and the messages behind
        // it are dropped.
        if (m_dead) return;
    }
    // No later message can be found in a broken stream, so the helper ends.
    if (m_framer.broken()) quit();
}

// A message whose needed fields are missing does nothing. Two kinds use a default instead:
// SetScheme falls back to no scheme, which turns link reporting off, and SetVisible falls back to
// hidden.
void PageHost::handle(Reader& message) {
    switch (message.kind()) {
    case Kind::Load: {
        auto url = message.text();
        if (url) webkit_web_view_load_uri(m_view, url->c_str());
        break;
    }
    case Kind::Evaluate: {
        auto id = message.u32();
        auto script = message.text();
        if (id && script) evaluate(*id, *script);
        break;
    }
    case Kind::SetScheme:
        m_scheme = message.text().value_or("");
        break;
    case Kind::SetSize: {
        auto w = message.i32(), h = message.i32();
        if (w && h) resize(*w, *h);
        break;
    }
    case Kind::SetVisible:
        m_visible = message.u32().value_or(0) != 0;
        break;
    case Kind::Pointer: {
        auto phase = message.u32();
        auto x = message.i32(), y = message.i32();
        if (phase && x && y) handlePointer(static_cast<PointerPhase>(*phase), *x, *y);
        break;
    }
    case Kind::Wheel: {
        auto dx = message.i32(), dy = message.i32();
        if (dx && dy) runScript("window.scrollBy(" + std::to_string(*dx) + "," + std::to_string(*dy) + ");");
        break;
    }
    case Kind::FrameDone:
        // Lets onFrameTimer take the next picture.
        m_frameOutstanding = false;
        break;
    case Kind::Ping:
        send(Writer(Kind::Pong).u32(message.u32().value_or(0)).finish());
        break;
    case Kind::Quit:
        quit();
        break;
    case Kind::Stop:
        webkit_web_view_stop_loading(m_view);
        break;
    default:
        break;  // unknown kinds are skipped: a newer game may send more
    }
}

// Taps become a real click on the element under the finger (links follow their own rules);
// drags scroll the page like a finger on a phone does.
void PageHost::handlePointer(PointerPhase phase, int x, int y) {
    if (phase == PointerPhase::Down) {
        m_pointerDown = true;
        m_dragging = false;
        m_downX = m_lastX = x;
        m_downY = m_lastY = y;
        return;
    }
    // Moves and releases without a press before them, or after a Cancel, are ignored.
    if (!m_pointerDown) return;
    if (phase == PointerPhase::Move || phase == PointerPhase::Up) {
        // Measured from the press, on each axis alone, and exactly 12 still counts as a tap. Once
        // set, the flag holds until the next press, so a drag that returns to its start does not
        // click.
        if (std::abs(x - m_downX) > kTapSlop || std::abs(y - m_downY) > kTapSlop) m_dragging = true;
        // Scrolls against the finger's movement since the last event. After a press at y 100, a
        // move to 95 is within the slop and scrolls nothing; a further move to 80 starts the drag
        // and scrolls by 95 - 80 = 15.
        if (m_dragging && (x != m_lastX || y != m_lastY))
            runScript("window.scrollBy(" + std::to_string(m_lastX - x) + "," + std::to_string(m_lastY - y) + ");");
        m_lastX = x;
        m_lastY = y;
    }
    if (phase == PointerPhase::Up && !m_dragging) {
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        // elementFromPoint takes viewport coordinates, which match the visible region shown in the
        // snapshots. The mouse events serve pages that listen for them, while click() also
        // triggers the element's default action, such as following a link. Only integers are put
        // into the script, so nothing needs escaping.
        runScript("(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return;"
                  "var o={bubbles:true,cancelable:true,view:window,clientX:x,clientY:y};"
                  "e.dispatchEvent(new MouseEvent('mousedown',o));e.dispatchEvent(new MouseEvent('mouseup',o));"
                  "e.click();})(" + at + ");");
    }
    if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) m_pointerDown = false;
}

// For scripts whose result nobody wants: there is no callback and so no EvaluateResult. The length
// -1 means the text ends at its null byte.
void PageHost::runScript(const std::string& script) {
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Carries the host and the game's id through the asynchronous call. evaluate allocates it and
// onEvaluated deletes it.
struct Evaluation {
    PageHost* host;
    uint32_t id;
};

void PageHost::evaluate(uint32_t id, const std::string& script) {
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), -1, nullptr, nullptr, nullptr, onEvaluated,
                                        new Evaluation{this, id});
}

void PageHost::onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
    auto* evaluation = static_cast<Evaluation*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    Writer reply(Kind::EvaluateResult);
    reply.u32(evaluation->id);
    // A null value means that the script threw or could not be run; the error text then takes the
    // place of the result.
    if (!value) {
        reply.u32(0).text(error ? error->message : "evaluation failed");
    } else {
        // undefined has no JSON form, so the word itself is sent with ok 1. g_free accepts the
        // null pointer this leaves.
        gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        reply.u32(1).text(json ? json : "undefined");
        g_free(json);
        g_object_unref(value);
    }
    if (error) g_error_free(error);
    evaluation->host->send(reply.finish());
    delete evaluation;
}

void PageHost::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    if (event == WEBKIT_LOAD_STARTED) host->m_loadFailed = false;
    if (event == WEBKIT_LOAD_STARTED) host->m_loading = true;
    if (event == WEBKIT_LOAD_FINISHED) host->m_loading = false;
    if (event != WEBKIT_LOAD_FINISHED || host->m_loadFailed) return;
    host->send(Writer(Kind::Finished).text(uriOf(view)).finish());
}

gboolean PageHost::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    // A load cut short by a newer one, or by our own refusal of a link, is no failure of the page.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return TRUE;
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        host->m_loadFailed = true;  // nor did it finish: no report either way
        return TRUE;
    }
    host->m_loadFailed = true;
    // The address goes first and the reason second, the order in which the game reads them.
    host->send(Writer(Kind::Failed).text(uri ? uri : "").text(error ? error->message : "").finish());
    return TRUE;  // no built-in error page: the game shows its own
}

gboolean PageHost::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    // A response decision is not a navigation decision, so the cast below would not fit it.
    if (host->m_scheme.empty() || type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string prefix = host->m_scheme + ":";
    if (!uri || std::strncmp(uri, prefix.c_str(), prefix.size()) != 0) return FALSE;
    host->send(Writer(Kind::SchemeLink).text(uri).finish());
    // Ignoring the decision keeps the view on its current page, and TRUE tells WebKit that the
    // decision has been made here.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The page's own process is gone: WebKit would keep showing its last picture, so say so at once.
void PageHost::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory"
                                                                          : "was ended";
    static_cast<PageHost*>(self)->send(Writer(Kind::PageGone).text(why).finish());
}

gboolean PageHost::onProbeTimer(gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    if (host->m_dead || host->m_loading) return G_SOURCE_CONTINUE;
    const gint64 now = g_get_monotonic_time();
    if (host->m_probeSent == 0) {
        host->m_probeSent = now;
        webkit_web_view_evaluate_javascript(host->m_view, "0", -1, nullptr, nullptr, nullptr, onProbeAnswered, host);
    } else if (host->m_responsive && now - host->m_probeSent > kProbePatienceUs) {
        host->setResponsive(false);
    }
    return G_SOURCE_CONTINUE;
}

void PageHost::onProbeAnswered(GObject* view, GAsyncResult* result, gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr))
        g_object_unref(value);
    host->m_probeSent = 0;
    if (!host->m_responsive) host->setResponsive(true);
}

void PageHost::setResponsive(bool responsive) {
    m_responsive = responsive;
    send(Writer(Kind::Responsive).u32(responsive ? 1 : 0).finish());
}

gboolean PageHost::onFrameTimer(gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    // One snapshot runs at a time and one frame at most awaits its FrameDone, so a slow game gets
    // fewer pictures instead of a growing queue. A tick that is held back keeps the timer for the
    // next try.
    if (!host->m_visible || host->m_frameOutstanding || host->m_snapshotRunning || host->m_dead)
        return G_SOURCE_CONTINUE;
    host->m_snapshotRunning = true;
    webkit_web_view_get_snapshot(host->m_view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 onSnapshot, host);
    return G_SOURCE_CONTINUE;
}

void PageHost::onSnapshot(GObject* view, GAsyncResult* result, gpointer self) {
    auto* host = static_cast<PageHost*>(self);
    // Cleared before anything can return, so a failed snapshot does not stop later ones.
    host->m_snapshotRunning = false;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    if (!surface) return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    // ARGB32 is cairo's premultiplied format, stored as B, G, R, A bytes on a little-endian
    // machine. A picture that does not fit is dropped without marking a frame as outstanding, so
    // the next tick tries again.
    if (pixels && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && w > 0 && h > 0 &&
        w <= kMaxPageSide && h <= kMaxPageSide) {
        Writer frame(Kind::Frame);
        frame.i32(w).i32(h);
        // Cairo may pad its rows, so each is copied without the padding: 1600 bytes for a width of
        // 400.
        for (int row = 0; row < h; ++row) frame.bytes(pixels + size_t(row) * stride, size_t(w) * 4);
        host->m_frameOutstanding = true;
        host->send(frame.finish());
    }
    cairo_surface_destroy(surface);
}

void PageHost::resize(int width, int height) {
    // A size out of range is ignored and the previous one stays.
    if (width < 1 || height < 1 || width > kMaxPageSide || height > kMaxPageSide) return;
    m_width = width;
    m_height = height;
    gtk_widget_set_size_request(GTK_WIDGET(m_view), width, height);
    gtk_window_resize(GTK_WINDOW(m_window), width, height);
}

// Sends the whole message, going on after a partial write. MSG_NOSIGNAL turns a closed socket into
// an error, where SIGPIPE would kill the process; any error but an interruption ends the helper.
// Once m_dead is set nothing more is sent.
void PageHost::send(std::vector<uint8_t> message) {
    size_t at = 0;
    while (!m_dead && at < message.size()) {
        const ssize_t n = ::send(m_fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return quit();
        at += static_cast<size_t>(n);
    }
}

void PageHost::quit() {
    if (m_dead) return;
    m_dead = true;
    // start can already fail to send Ready before the main loop runs, when there is no loop to
    // leave; m_dead then records the end.
    if (gtk_main_level() > 0) gtk_main_quit();
}
