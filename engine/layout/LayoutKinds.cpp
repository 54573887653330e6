/*
 * Turns parsed layout descriptions into engine nodes. registerLayoutKinds gives the loader one
 * builder for each kind name; a builder creates its node, applies the settings special to that
 * kind from the keyed maps of the description, and returns null when creation fails. The builders
 * read through small lookup helpers that supply a fallback for an absent key, so a sparse
 * description still builds. applyWidgetFlags is a separate step for the optional switches that
 * widgets share.
 */
#include "layout/LayoutKinds.h"

#include "core/Log.h"
#include "layout/CSLoader.h"
#include "render/Label.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/PageView.h"
#include "ui/Text.h"
#include "ui/TextField.h"
#include "ui/Widget.h"

namespace engine {
namespace {
// Builders test the result with empty(), so for them a key set to "" counts the same as an absent
// one.
std::string text(const LayoutNodeDesc& d, const char* key, const std::string& fallback = "") {
    auto it = d.strings.find(key);
    return it == d.strings.end() ? fallback : it->second;
}

// The fallback matters for switches that are on unless the layout says otherwise, such as
// zoomOnPress and autoStart.
bool flag(const LayoutNodeDesc& d, const char* key, bool fallback = false) {
    auto it = d.flags.find(key);
    return it == d.flags.end() ? fallback : it->second;
}

/// Sheets named by a node are loaded before its frame is looked up.
void loadSheet(const LayoutNodeDesc& d) {
    std::string sheet = text(d, "sheet");
    if (!sheet.empty()) SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
}

// A frame name wins over an image file: with both given, the image is ignored. With neither, the
// sprite starts without a picture.
Node* buildSprite(const LayoutNodeDesc& d) {
    loadSheet(d);
    Sprite* s = nullptr;
    if (std::string frame = text(d, "frame"); !frame.empty()) s = Sprite::createWithSpriteFrameName(frame);
    else if (std::string image = text(d, "image"); !image.empty()) s = Sprite::create(image);
    else s = Sprite::create();
    if (!s) return nullptr;
    s->setFlippedX(flag(d, "flipX"));
    s->setFlippedY(flag(d, "flipY"));
    if (text(d, "blend") == "add") s->setBlendMode(BlendMode::Additive);
    return s;
}

// Shared by panel, list and page, which all pass as a ui::Layout. An absent key leaves the
// widget's own setting alone.
void applyPanel(ui::Layout* panel, const LayoutNodeDesc& d) {
    if (auto c = d.colors.find("backgroundColor"); c != d.colors.end()) {
        panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(c->second);
    }
    // Read apart from the colour, so an opacity without a colour is applied too. The fraction is
    // cut: 127.9 becomes 127.
    if (auto o = d.numbers.find("backgroundOpacity"); o != d.numbers.end())
        panel->setBackGroundColorOpacity(static_cast<uint8_t>(o->second));
}

Node* buildPanel(const LayoutNodeDesc& d) {
    ui::Layout* panel = ui::Layout::create();
    if (panel) applyPanel(panel, d);
    return panel;
}

double number(const LayoutNodeDesc& d, const char* key, double fallback) {
    auto it = d.numbers.find(key);
    return it == d.numbers.end() ? fallback : it->second;
}

// Layout colours carry no alpha, so the result is fully opaque (255).
Color4B colour(const LayoutNodeDesc& d, const char* key, const Color3B& fallback) {
    auto it = d.colors.find(key);
    return Color4B(it == d.colors.end() ? fallback : it->second, 255);
}

/// A picture key names a sheet frame when the node says `frames: true` or gives `frame`.
ui::Widget::TextureResType resType(const LayoutNodeDesc& d) {
    return flag(d, "frames") ? ui::Widget::TextureResType::PLIST : ui::Widget::TextureResType::LOCAL;
}

// The key decides the source here, frame for a sheet and image for a file; unlike buildButton, the
// frames flag is not read.
Node* buildImage(const LayoutNodeDesc& d) {
    loadSheet(d);
    if (std::string frame = text(d, "frame"); !frame.empty()) return ui::ImageView::create(frame, ui::Widget::TextureResType::PLIST);
    std::string image = text(d, "image");
    return image.empty() ? ui::ImageView::create() : ui::ImageView::create(image, ui::Widget::TextureResType::LOCAL);
}

Node* buildButton(const LayoutNodeDesc& d) {
    loadSheet(d);
    ui::Button* b = ui::Button::create();
    if (!b) return nullptr;
    // One resource type covers all three pictures, so a button cannot mix sheet frames with files.
    // A picture that is not named is passed as "".
    b->loadTextures(text(d, "normal"), text(d, "pressed"), text(d, "disabled"), resType(d));
    if (std::string title = text(d, "title"); !title.empty()) b->setTitleText(title);
    if (std::string font = text(d, "font"); !font.empty()) b->setTitleFontName(font);
    if (auto size = d.numbers.find("titleFontSize"); size != d.numbers.end()) b->setTitleFontSize(static_cast<float>(size->second));
    if (auto c = d.colors.find("titleColor"); c != d.colors.end()) b->setTitleColor(c->second);
    b->setPressedActionEnabled(flag(d, "zoomOnPress", true));
    return b;
}

// Any other word, or none, means left.
TextHAlignment hAlign(const std::string& a) {
    return a == "center" ? TextHAlignment::Center : a == "right" ? TextHAlignment::Right : TextHAlignment::Left;
}

// The vertical word is "middle", not "center"; an unknown word falls back to top.
TextVAlignment vAlign(const std::string& a) {
    return a == "middle" ? TextVAlignment::Center : a == "bottom" ? TextVAlignment::Bottom : TextVAlignment::Top;
}

Node* buildText(const LayoutNodeDesc& d) {
    ui::Text* t = ui::Text::create(text(d, "text"), text(d, "font"), static_cast<float>(number(d, "fontSize", 32)));
    if (!t) return nullptr;
    t->setTextColor(colour(d, "textColor", Color3B::white()));
    t->setTextHorizontalAlignment(hAlign(text(d, "align")));
    t->setTextVerticalAlignment(vAlign(text(d, "valign")));
    // Without a size in the layout, no text area is set.
    if (d.size) t->setTextAreaSize(*d.size);
    return t;
}

Node* buildTextField(const LayoutNodeDesc& d) {
    ui::TextField* f = ui::TextField::create(text(d, "placeholder"), text(d, "font"), static_cast<float>(number(d, "fontSize", 32)));
    if (!f) return nullptr;
    f->setTextColor(colour(d, "textColor", Color3B::white()));
    if (std::string initial = text(d, "text"); !initial.empty()) f->setString(initial);
    // The limit is switched on only when the key is present; a field without it keeps its default.
    if (auto max = d.numbers.find("maxLength"); max != d.numbers.end()) {
        f->setMaxLengthEnabled(true);
        f->setMaxLength(static_cast<int>(max->second));
    }
    return f;
}

Node* buildParticle(const LayoutNodeDesc& d) {
    ParticleSystem* p = ParticleSystem::create(text(d, "file"));
    // Systems run from creation unless autoStart is false, so only that case needs a call.
    if (p && !flag(d, "autoStart", true)) p->stopSystem();
    return p;
}

Node* buildList(const LayoutNodeDesc& d) {
    ui::ListView* list = ui::ListView::create();
    if (!list) return nullptr;
    applyPanel(list, d);
    if (auto g = d.numbers.find("gap"); g != d.numbers.end()) list->setItemsMargin(static_cast<float>(g->second));
    return list;
}

Node* buildPage(const LayoutNodeDesc& d) {
    ui::PageView* page = ui::PageView::create();
    if (page) applyPanel(page, d);
    return page;
}
}  // namespace

// The names must match LayoutNodeDesc::kind, whose default "node" gives a plain Node.
void registerLayoutKinds(CSLoader& loader) {
    loader.registerKind("node", [](const LayoutNodeDesc&) { return Node::create(); });
    loader.registerKind("sprite", buildSprite);
    loader.registerKind("image", buildImage);
    loader.registerKind("button", buildButton);
    loader.registerKind("text", buildText);
    loader.registerKind("textfield", buildTextField);
    loader.registerKind("particle", buildParticle);
    loader.registerKind("panel", buildPanel);
    loader.registerKind("list", buildList);
    loader.registerKind("page", buildPage);
}

// Each switch has three states: true, false and unset. An unset one keeps what the builder or the
// widget chose, so "touch: false" differs from leaving touch out. A null node or a plain Node
// fails the cast and is left alone.
void applyWidgetFlags(Node* node, const LayoutNodeDesc& d) {
    auto* w = dynamic_cast<ui::Widget*>(node);
    if (!w) return;
    if (d.touch) w->setTouchEnabled(*d.touch);
    if (d.swallow) w->setSwallowTouches(*d.swallow);
    if (d.enabled) w->setEnabled(*d.enabled);
    if (d.clip) w->setClippingEnabled(*d.clip);
}

}  // namespace engine
