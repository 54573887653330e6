#include "layout/LayoutKinds.h"

#include "core/Log.h"
#include "layout/CSLoader.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/PageView.h"
#include "ui/Widget.h"

namespace engine {
namespace {
std::string text(const LayoutNodeDesc& d, const char* key, const std::string& fallback = "") {
    auto it = d.strings.find(key);
    return it == d.strings.end() ? fallback : it->second;
}

bool flag(const LayoutNodeDesc& d, const char* key, bool fallback = false) {
    auto it = d.flags.find(key);
    return it == d.flags.end() ? fallback : it->second;
}

/// Sheets named by a node are loaded before its frame is looked up.
void loadSheet(const LayoutNodeDesc& d) {
    std::string sheet = text(d, "sheet");
    if (!sheet.empty()) SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
}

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

void applyPanel(ui::Layout* panel, const LayoutNodeDesc& d) {
    if (auto c = d.colors.find("backgroundColor"); c != d.colors.end()) {
        panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(c->second);
    }
    if (auto o = d.numbers.find("backgroundOpacity"); o != d.numbers.end())
        panel->setBackGroundColorOpacity(static_cast<uint8_t>(o->second));
}

Node* buildPanel(const LayoutNodeDesc& d) {
    ui::Layout* panel = ui::Layout::create();
    if (panel) applyPanel(panel, d);
    return panel;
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

void registerLayoutKinds(CSLoader& loader) {
    loader.registerKind("node", [](const LayoutNodeDesc&) { return Node::create(); });
    loader.registerKind("sprite", buildSprite);
    loader.registerKind("panel", buildPanel);
    loader.registerKind("list", buildList);
    loader.registerKind("page", buildPage);
}

void applyWidgetFlags(Node* node, const LayoutNodeDesc& d) {
    auto* w = dynamic_cast<ui::Widget*>(node);
    if (!w) return;
    if (d.touch) w->setTouchEnabled(*d.touch);
    if (d.swallow) w->setSwallowTouches(*d.swallow);
    if (d.enabled) w->setEnabled(*d.enabled);
    if (d.clip) w->setClippingEnabled(*d.clip);
}

}  // namespace engine
