// The overlay's panels, built from plain widgets, labels and shapes.
#include "HostOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"
#include "PromoCards.h"

namespace host {

using engine::Color3B;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

namespace {
// Positions below use this space with y growing upward from the bottom edge, so a top edge is
// kDesignHeight minus a distance.
constexpr float kDesignWidth = 960, kDesignHeight = 1704;
// The text field's frame comes in the host's screen points, 320 to the screen width.
constexpr float kPointScale = kDesignWidth / 320;
const Color3B kAdColour{255, 214, 64}, kInk{40, 40, 40}, kPaper{250, 250, 250};
const Size kRectangleSize{600, 380};
// The rectangle passes this fixed number to its card, where the banner and native slots pass their
// load counts.
constexpr int kRectangleApp = 1;
// What the keyboard field always holds, so that Backspace on an empty text still reaches us.
const std::string kSink = " ";

ui::Layout* panel(const Size& size, const Color3B& colour, uint8_t opacity, const Vec2& centre) {
    ui::Layout* p = ui::Layout::create();
    p->setContentSize(size);
    p->setBackGroundColor(colour);
    p->setBackGroundColorOpacity(opacity);
    p->setAnchorPoint({0.5f, 0.5f});
    p->setPosition(centre);
    return p;
}

// The position is in the parent's own coordinates. Gives null when the label cannot be created, so
// callers that change the result must test it first.
engine::Label* label(engine::Node* parent, const std::string& text, float size, const Vec2& at, float width = 0) {
    engine::Label* l = engine::Label::create(text, size, Size(width, 0), engine::TextHAlignment::Center);
    if (!l) return nullptr;
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(at);
    l->setTextColor({kInk.r, kInk.g, kInk.b, 255});
    parent->addChild(l);
    return l;
}

// A clearly marked placeholder where the phone shows an advert.
ui::Layout* adPanel(const std::string& name, const std::string& caption, const Size& size, const Vec2& centre) {
    ui::Layout* p = panel(size, kAdColour, 235, centre);
    p->setName(name);
    // The size follows the panel's height up to a cap of 56: a 500 high panel gives 150 and is cut
    // to 56, a 100 high one gets 30.
    float fontSize = std::fmin(56.0f, size.height * 0.3f);
    label(p, "AD", fontSize, {size.width / 2, size.height * 0.62f});
    label(p, caption, fontSize * 0.6f, {size.width / 2, size.height * 0.3f}, size.width - 20);
    return p;
}

// A button of plain colour and text; touch swallowing keeps taps off the scene below.
ui::Layout* button(const std::string& name, const std::string& title, const Vec2& centre,
                   const std::function<void()>& onClick) {
    ui::Layout* b = panel({300, 110}, {70, 130, 220}, 255, centre);
    b->setName(name);
    b->setTouchEnabled(true);
    // The callback is captured by copy, because the listener outlives this call and its reference
    // parameter.
    b->addClickEventListener([onClick](engine::Ref*) { onClick(); });
    engine::Label* l = label(b, title, 44, {150, 55});
    if (l) l->setTextColor({255, 255, 255, 255});
    return b;
}

// A full-window backdrop that takes every touch, so the scene below stays still.
ui::Layout* backdrop(const std::string& name, uint8_t opacity) {
    ui::Layout* b = panel({kDesignWidth, kDesignHeight}, {0, 0, 0}, opacity, {kDesignWidth / 2, kDesignHeight / 2});
    b->setName(name);
    b->setTouchEnabled(true);
    return b;
}
}  // namespace

HostOverlay::HostOverlay(HostPanels& panels, VideoAdPlayer& video) : m_panels(panels), m_video(video) {}

// Detaching still writes the keyboard flag to the panels; DesktopHost declares the panels and the
// video before the overlay, so both outlive it.
HostOverlay::~HostOverlay() { detach(); }

// Runs once per frame. The rebuild comes first, so that the countdown and the interstitial's
// arming work on the nodes now in the scene.
void HostOverlay::update() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    VideoAdPlayer::Phase phase = m_video.phase();
    // A root whose scene went away has no parent any more.
    bool moved = !m_root || m_root->getParent() != scene;
    // The phase is compared because the video changes it without marking the overlay: this is what
    // swaps the skip button for the close button.
    if (moved || m_dirty || phase != m_lastPhase) rebuild(scene);
    m_lastPhase = phase;
    tickVideo();
    armInterstitial();
}

// An interstitial takes touches only once it has been in sight for a moment: a tap the player
// aimed at what was there a moment before reaches it, instead of being lost to the advert.
void HostOverlay::armInterstitial() {
    uint64_t frame = engine::Director::getInstance()->getTotalFrames();
    if (!m_panels.interstitial.visible) {
        // Zero stands for "not in sight", so the next interstitial begins a fresh wait.
        m_interstitialSince = 0;
        return;
    }
    // Only the first frame in sight is kept, so a rebuild in the meantime does not restart the
    // wait. First seen at frame 500, it is armed from frame 500 + kInterstitialGraceFrames.
    if (m_interstitialSince == 0) m_interstitialSince = frame;
    bool armed = frame - m_interstitialSince >= kInterstitialGraceFrames;
    for (const char* name : {"ad_interstitial", "ad_interstitial_panel", "ad_interstitial_close"}) {
        // The panel and the button sit below the shade, not directly under the root, hence the
        // "//" search. A name that is not found gives null and is skipped.
        auto* widget = dynamic_cast<ui::Widget*>(m_root ? m_root->getChildByName("//" + std::string(name)) : nullptr);
        if (widget && widget->isTouchEnabled() != armed) widget->setTouchEnabled(armed);
    }
}

// Saves whether our field holds the keyboard, so that addTextField can attach the new field after
// a rebuild. Without a field the saved flag stays as it was.
void HostOverlay::pullText() {
    if (!m_field) return;
    m_panels.textField.keyboard = ui::TextInput::getAttached() == m_field;
}

// Takes the overlay down; calling it again does no harm. The keyboard state must be read first,
// while m_field still points to the live field.
void HostOverlay::detach() {
    pullText();
    if (m_root) {
        if (m_root->getParent()) m_root->removeFromParent();
        // Balances the retain in rebuild. It is needed even when the scene has already gone and
        // the root has no parent.
        m_root->release();
    }
    // The other pointers are borrowed from the tree under the root, so they are cleared with it;
    // the methods that use them test for null.
    m_root = nullptr;
    m_field = nullptr;
    m_text = nullptr;
    m_videoCountdown = nullptr;
    m_videoBar = nullptr;
}

// Builds everything anew from the panels' state instead of patching old nodes, so lasting state
// belongs in HostPanels or in members, not in the widgets.
void HostOverlay::rebuild(engine::Scene* scene) {
    detach();
    m_root = engine::Node::create();
    // Our own reference keeps the root valid after its scene is destroyed; update still asks it
    // for its parent then.
    m_root->retain();
    m_root->setName(kRootName);
    addAdverts();
    addTextField();
    addInterstitial();
    addMessageBox();
    addVideo();
    scene->addChild(m_root, kZOrder);
    m_dirty = false;
}

// One flag shared by all overlays, returned by reference so that the setter can write to it.
bool& HostOverlay::advertsShown() {
    static bool shown = true;
    return shown;
}

// Panels already built stay until the next rebuild, which reads the flag.
void HostOverlay::setAdvertsShown(bool shown) { advertsShown() = shown; }

// Each slot shows a card of one of the maker's apps; a new load shows the next app.
void HostOverlay::addAdverts() {
    if (!advertsShown()) return;
    const auto& b = m_panels.banner;
    if (b.visible) {
        // Half of the 150 height keeps the banner flush with its edge: 1629 for "TOP", 75 for any
        // other value.
        float y = b.vertical == "TOP" ? kDesignHeight - 75 : 75;
        m_root->addChild(PromoCards::card("ad_banner", b.loads, {960, 150}, {480, y}));
    }
    const auto& r = m_panels.rectangle;
    if (r.visible) {
        // A modest card: the pause and failed screens stay the screens the player is on.
        float y = r.gameScene ? 1010 : 660;
        m_root->addChild(PromoCards::card("ad_rectangle", kRectangleApp, kRectangleSize, {480, y}));
    }
    const auto& n = m_panels.native;
    if (n.visible && n.width > 0 && n.height > 0) {
        // x and y name the lower left corner: x 100 with width 300 gives centre 250.
        Vec2 centre(n.x + n.width / 2.0f, n.y + n.height / 2.0f);
        // The offsets keep the slots' numbers apart: at a count of 1 the banner passes 1, this
        // slot 3 and the interstitial 5.
        m_root->addChild(PromoCards::card("ad_native", n.loads + 2, Size(n.width, n.height), centre));
    }
}

void HostOverlay::addTextField() {
    const auto& f = m_panels.textField;
    if (!f.created || !f.visible) return;
    Size size(f.width * kPointScale, f.height * kPointScale);
    // The frame counts y down from the top, so it is flipped here. A frame of 20, 100, 280, 40
    // becomes 840 by 120 centred on 480, 1344.
    Vec2 centre(f.x * kPointScale + size.width / 2, kDesignHeight - f.y * kPointScale - size.height / 2);
    ui::Layout* box = panel(size, kPaper, 255, centre);
    box->setName("host_text_field");
    box->setClippingEnabled(true);
    box->setTouchEnabled(true);
    box->addClickEventListener([this](engine::Ref*) {
        if (!m_field) return;
        ui::TextInput::attach(m_field);
        m_panels.textField.keyboard = true;
    });
    m_text = engine::Label::create("", 36, Size(size.width - 24, 0), engine::TextHAlignment::Left);
    if (m_text) {
        m_text->setAnchorPoint({0, 1});
        m_text->setPosition({12, size.height - 12});
        box->addChild(m_text);
    }
    // This hidden field only collects keystrokes; the text itself lives in the panels and is drawn
    // by m_text.
    m_field = ui::TextField::create("", "", 36);
    if (m_field) {
        m_field->setName("host_text_input");
        m_field->setVisible(false);
        m_field->setString(kSink);
        m_field->addEventListener([this](engine::Ref*, ui::TextField::EventType type) { onTyped(static_cast<int>(type)); });
        box->addChild(m_field);
    }
    m_root->addChild(box);
    showText();
    if (f.keyboard && m_field) ui::TextInput::attach(m_field);
}

// Turns each keyboard event into a change of the panels' text, then resets the field to kSink so
// the next event starts from the same content.
void HostOverlay::onTyped(int type) {
    std::string& text = m_panels.textField.text;
    std::string typed = m_field->getString();
    if (type == static_cast<int>(ui::TextField::EventType::INSERT_TEXT) && typed.size() > kSink.size()) {
        std::string added = typed.substr(kSink.size());
        // The limit counts bytes, and an insert that would pass it is dropped whole, so no UTF-8
        // character is cut in half.
        if (text.size() + added.size() <= kMaxText) text += added;
    } else if (type == static_cast<int>(ui::TextField::EventType::DELETE_BACKWARD)) {
        // One character back: drop the continuation bytes of the last UTF-8 sequence too.
        size_t end = text.size();
        while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
        // For "aあ", four bytes, end goes from 4 to 2 and the erase starts at 1, leaving "a". On an
        // empty text this erases nothing.
        text.erase(end > 0 ? end - 1 : 0);
    } else {
        return;
    }
    m_field->setString(kSink);
    showText();
}

void HostOverlay::showText() {
    if (!m_text) return;
    const auto& f = m_panels.textField;
    bool empty = f.text.empty();
    m_text->setString(empty ? f.placeholder : f.text);
    m_text->setTextColor(empty ? engine::Color4B(150, 150, 150, 255) : engine::Color4B(kInk.r, kInk.g, kInk.b, 255));
}

void HostOverlay::addInterstitial() {
    if (!m_panels.interstitial.visible || !advertsShown()) return;
    ui::Layout* shade = backdrop("ad_interstitial", 160);
    shade->addChild(PromoCards::card("ad_interstitial_panel", m_panels.interstitial.shows + 4, {760, 1000}, {480, 960}));
    shade->addChild(button("ad_interstitial_close", "閉じる", {480, 200}, [this] {
        // Clearing the flag takes nothing off the screen by itself; the panel goes when a rebuild
        // skips it.
        m_panels.interstitial.visible = false;
        markDirty();
    }));
    m_root->addChild(shade);
    // New widgets are created with touch on, so it is switched off here at once unless the wait is
    // already over.
    armInterstitial();
}

void HostOverlay::addMessageBox() {
    // Only the front message is shown; OK removes it, and the next rebuild shows the one behind
    // it.
    if (m_panels.messages.empty()) return;
    ui::Layout* shade = backdrop("host_message", 120);
    ui::Layout* box = panel({800, 520}, kPaper, 255, {480, 852});
    label(box, m_panels.messages.front(), 40, {400, 320}, 740);
    box->addChild(button("host_message_ok", "OK", {400, 90}, [this] {
        if (!m_panels.messages.empty()) m_panels.messages.pop_front();
        markDirty();
    }));
    shade->addChild(box);
    m_root->addChild(shade);
}

void HostOverlay::addVideo() {
    VideoAdPlayer::Phase phase = m_video.phase();
    if (phase == VideoAdPlayer::Phase::Idle) return;
    ui::Layout* screen = backdrop("ad_video", 255);
    screen->addChild(adPanel("ad_video_panel", "動画広告 (リワード)", {880, 500}, {480, 1000}));
    // Left empty because tickVideo fills it later in the same update.
    m_videoCountdown = label(screen, "", 44, {480, 640});
    if (m_videoCountdown) m_videoCountdown->setTextColor({255, 255, 255, 255});
    m_videoBar = engine::DrawNode::create();
    screen->addChild(m_videoBar);
    if (phase == VideoAdPlayer::Phase::Playing)
        screen->addChild(button("ad_video_skip", "スキップ", {780, 1580}, [this] { m_video.skip(); }));
    else
        screen->addChild(button("ad_video_close", "閉じる", {480, 400}, [this] { m_video.close(); }));
    m_root->addChild(screen);
}

void HostOverlay::tickVideo() {
    // Both are null while no video is up, since detach clears them and addVideo returns early when
    // idle.
    if (!m_videoBar || !m_videoCountdown) return;
    double remaining = m_video.remaining();
    char text[64];
    if (m_video.phase() == VideoAdPlayer::Phase::Playing)
        std::snprintf(text, sizeof text, "あと %d 秒", static_cast<int>(std::ceil(remaining)));
    else
        std::snprintf(text, sizeof text, "再生が終わりました");
    // The text changes about once a second, so the label is left alone in the frames between.
    if (m_videoCountdown->getString() != text) m_videoCountdown->setString(text);
    float done = static_cast<float>(m_video.progress());
    // Drawn shapes add up in the node, so last frame's bar is cleared first. The bar runs from 80
    // to 880: progress 0.5 fills it to 480.
    m_videoBar->clear();
    m_videoBar->drawSolidRect({80, 720}, {880, 740}, {0.3f, 0.3f, 0.3f, 1});
    m_videoBar->drawSolidRect({80, 720}, {80 + 800 * done, 740}, {1, 0.84f, 0.25f, 1});
}

}  // namespace host
