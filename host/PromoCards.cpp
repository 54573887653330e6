// The cards: a cream panel with a pink rim, the app's icon, name and one line, and a おすすめ tag.
#include "PromoCards.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"

namespace host {

namespace {
using engine::Color3B;
using engine::Size;
using engine::Vec2;

// The position in this table is the index that app() takes, and the id is what a tap hands to the
// handler.
const PromoApp kApps[] = {
    {"idol", "きらきらステージ", "女の子たちとトップアイドルをめざそう。", "idol.svg", {238, 79, 120}},
    {"ninja", "しのびのシュッ", "手裏剣を投げてまとを落とす、ひと指アクション。", "ninja.svg", {91, 58, 58}},
    {"bakery", "こねこねベーカリー", "パンをこねて焼いて、町いちばんのパン屋さんに。", "bakery.svg", {244, 182, 58}},
    {"rocket", "ロケットジャンプ", "タップでとんで、星をあつめる空のアクション。", "rocket.svg", {90, 150, 230}},
    {"garden", "ほったらかし花畑", "放っておくだけで花が咲く、のんびり育成。", "garden.svg", {120, 190, 110}},
    {"kitten", "ねこあつめ横丁", "路地のねこたちと仲良くなる、ほっこりゲーム。", "kitten.svg", {230, 140, 90}},
    {"aquarium", "ぷかぷか水族館", "えさをあげて待つだけ。魚がどんどん増えていく。", "aquarium.svg", {70, 170, 200}},
    {"forest", "まほうの森パズル", "見習い魔女と森をめぐる、なぞりパズル。", "forest.svg", {150, 110, 200}},
};
const Color3B kCream{255, 246, 230}, kPink{238, 79, 120}, kInk{91, 58, 58}, kSoft{140, 95, 85};

// The handler is built on first use and returned by reference, so setOnTap and the cards' tap
// listeners share one object, whatever the order of static initialisation.
std::function<void(const std::string&)>& onTapHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// The anchor is the middle of the left edge, so `at` gives the left end and the vertical centre of
// the box, whatever the alignment inside it. When the label cannot be made, the card simply goes
// without that text.
engine::Label* text(engine::ui::Layout* card, const std::string& s, float size, const Color3B& colour, const Vec2& at,
                    const Size& box, engine::TextHAlignment align) {
    engine::Label* label = engine::Label::create(s, size, box, align, engine::TextVAlignment::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    label->setTextColor({colour.r, colour.g, colour.b, 255});
    card->addChild(label);
    return label;
}

// The icon, or a disc of the app's colour with its initial when the picture cannot be read.
void addIcon(engine::ui::Layout* card, const PromoApp& app, float side, const Vec2& centre) {
    if (engine::Sprite* icon = engine::Sprite::create(std::string("res/houseWall/icons/") + app.icon)) {
        // Scaling by the longer edge keeps the proportions and fits the picture in the square: 200
        // by 100 with side 50 gives 0.25, so 50 by 25.
        float scale = side / std::max(icon->getContentSize().width, icon->getContentSize().height);
        icon->setScale(scale);
        icon->setPosition(centre);
        card->addChild(icon);
        return;
    }
    engine::DrawNode* disc = engine::DrawNode::create();
    disc->drawDot(centre, side / 2, {app.colour.r / 255.0f, app.colour.g / 255.0f, app.colour.b / 255.0f, 1});
    card->addChild(disc);
    // The names begin with kana, which take three bytes each in UTF-8, so three bytes are one
    // whole character. The min keeps a shorter name from being read past its end.
    std::string initial(app.name, std::min<size_t>(3, std::char_traits<char>::length(app.name)));
    engine::Label* mark = engine::Label::create(initial, side * 0.5f, Size(side, side), engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Center);
    if (!mark) return;
    mark->setPosition(centre);
    card->addChild(mark);
}

// The cream rectangle is drawn over the pink one and leaves only the rim in sight. The rim is 3%
// of the shorter edge but at least 4: a 320 by 50 card gets 4 rather than 1.5, a 600 by 500 card
// gets 15.
void addFrame(engine::ui::Layout* card, const Size& size) {
    engine::DrawNode* frame = engine::DrawNode::create();
    const float rim = std::max(4.0f, std::min(size.width, size.height) * 0.03f);
    frame->drawSolidRect({0, 0}, {size.width, size.height}, {kPink.r / 255.0f, kPink.g / 255.0f, kPink.b / 255.0f, 1});
    frame->drawSolidRect({rim, rim}, {size.width - rim, size.height - rim}, {kCream.r / 255.0f, kCream.g / 255.0f, kCream.b / 255.0f, 1});
    card->addChild(frame);
}

// Wide slots (a banner) put the icon left of the texts; tall ones put it above them.
void fill(engine::ui::Layout* card, const PromoApp& app, const Size& size) {
    // Exactly twice as wide as high still counts as tall.
    const bool wide = size.width > size.height * 2;
    const float side = wide ? size.height * 0.72f : std::min(size.width, size.height) * 0.42f;
    // The smaller of a height share and a width share is taken, then held between 18 and 56. A 640
    // by 100 banner gives min(26, 48) = 26; a 300 by 250 card gives 22.5 from both.
    const float nameSize = std::clamp(std::min(size.height * (wide ? 0.26f : 0.09f), size.width * 0.075f), 18.0f, 56.0f);
    if (wide) {
        const float left = size.height * 0.14f + side;
        addIcon(card, app, side, {size.height * 0.14f + side / 2, size.height / 2});
        // The width leaves room for the tag. On a 640 by 100 banner left is 86, so the box is 640
        // - 86 - 90 = 464 wide, starts at 102 and ends at 566, just before the tag's box at 566.4.
        const Size box(size.width - left - size.height * 0.9f, nameSize * 1.3f);
        text(card, app.name, nameSize, kPink, {left + 16, size.height * 0.64f}, box, engine::TextHAlignment::Left);
        text(card, app.line, nameSize * 0.7f, kSoft, {left + 16, size.height * 0.3f}, Size(box.width, nameSize), engine::TextHAlignment::Left);
    } else {
        addIcon(card, app, side, {size.width / 2, size.height * 0.66f});
        // The box takes 86% of the width and starts at 7%, which leaves equal margins on both
        // sides.
        const Size box(size.width * 0.86f, nameSize * 1.3f);
        text(card, app.name, nameSize, kPink, {size.width * 0.07f, size.height * 0.3f}, box, engine::TextHAlignment::Center);
        text(card, app.line, nameSize * 0.62f, kSoft, {size.width * 0.07f, size.height * 0.16f}, Size(box.width, nameSize * 1.4f), engine::TextHAlignment::Center);
    }
    // The tag says what the slot is: the maker's own recommendation.
    const float tagSize = std::clamp(nameSize * 0.6f, 16.0f, 30.0f);
    text(card, "おすすめ", tagSize, kInk, {size.width - tagSize * 4.6f, size.height - tagSize * 0.9f}, Size(tagSize * 4.2f, tagSize * 1.2f),
         engine::TextHAlignment::Right);
}
}  // namespace

const PromoApp& PromoCards::app(int index) {
    const int n = appCount();
    // The remainder of a negative index is negative in C++, so n is added and the remainder taken
    // again: with 8 apps, -1 gives 7 and 9 gives 1.
    return kApps[((index % n) + n) % n];
}

int PromoCards::appCount() { return static_cast<int>(std::size(kApps)); }

void PromoCards::setOnTap(std::function<void(const std::string& appId)> onTap) { onTapHandler() = std::move(onTap); }

engine::ui::Layout* PromoCards::card(const std::string& name, int index, const Size& size, const Vec2& centre) {
    const PromoApp& shown = app(index);
    auto* card = engine::ui::Layout::create();
    card->setName(name);
    card->setContentSize(size);
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(centre);
    card->setTouchEnabled(true);
    const std::string id = shown.id;
    // The handler is looked up at the time of the tap, so cards built before setOnTap, or before a
    // later change of handler, still use the current one.
    card->addClickEventListener([id](engine::Ref*) {
        if (onTapHandler()) onTapHandler()(id);
    });
    // The frame fills the whole card, so it goes in before the icon and texts to lie behind them.
    addFrame(card, size);
    fill(card, shown, size);
    return card;
}

}  // namespace host
