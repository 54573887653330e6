// The widgets part of the engine demo: a button that plays the tap sound and counts its taps,
// and a page view of three coloured pages with round buttons to turn them.
#include "DemoWidgets.h"

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// One colour for each page: addPages indexes this array up to 2, so a fourth page needs a fourth
// colour.
constexpr Color3B kPageColors[] = {{230, 120, 140}, {120, 180, 230}, {150, 210, 120}};

ui::Button* addTapButton(Node* parent) {
    auto* button = ui::Button::create("res/images/btn_main_normal.png", "res/images/btn_main_pressed.png",
                                      "res/images/btn_main_disabled.png");
    button->setName("tap_button");
    button->setPosition(480, 140);
    button->setTitleText("tap me");
    button->setTitleFontSize(44);
    parent->addChild(button);
    // The count lives on the heap because the listener outlives this function; copies of the
    // listener share the same number.
    auto taps = std::make_shared<int>(0);
    button->addClickEventListener([button, taps](Ref*) {
        // Counted up before it is shown, so the first tap reads "tapped 1".
        button->setTitleText("tapped " + std::to_string(++*taps));
        AudioEngine::playEffect("res/snd/se/se_tap.mp3");
    });
    return button;
}

// Each text sits at (280, 100), the middle of a 560 by 200 page. The page buttons at y 360 are
// level with it, 100 above the view's y of 260.
ui::PageView* addPages(Node* parent) {
    auto* pages = ui::PageView::create();
    pages->setName("pages");
    pages->setContentSize({560, 200});
    pages->setPosition(200, 260);
    for (int i = 0; i < 3; ++i) {
        auto* page = ui::Layout::create();
        page->setBackGroundColor(kPageColors[i]);
        auto* text = ui::Text::create("page " + std::to_string(i + 1) + " — drag me", "", 40);
        text->setPosition(280, 100);
        page->addChild(text);
        pages->addPage(page);
    }
    parent->addChild(pages);
    return pages;
}

// The sign of `step` picks both the caption and the direction: -1 gives "<" and goes back, 1 gives
// ">" and goes on.
void addPageButton(Node* parent, ui::PageView* pages, float x, int step, const std::string& name) {
    auto* button = ui::Button::create("res/images/btn_round_normal.png", "res/images/btn_round_pressed.png",
                                      "res/images/btn_round_disabled.png");
    button->setName(name);
    button->setPosition(x, 360);
    button->setTitleText(step < 0 ? "<" : ">");
    button->setTitleFontSize(48);
    parent->addChild(button);
    // The current page is asked for at the tap, not remembered, so a page turned by dragging
    // counts as the new starting point.
    button->addClickEventListener([pages, step](Ref*) { pages->scrollToPage(pages->getCurrentPageIndex() + step); });
}
}  // namespace

void addDemoWidgets(Node* parent) {
    if (!parent) return;
    addTapButton(parent);
    // The page view comes before its two buttons because their listeners hold on to it.
    ui::PageView* pages = addPages(parent);
    addPageButton(parent, pages, 110, -1, "page_back");
    addPageButton(parent, pages, 850, 1, "page_next");
    // The sender is the page view this listener is set on, which is what makes the cast valid.
    // Adding 1 matches the page numbers in the texts.
    pages->addEventListener([](Ref* sender, ui::PageView::EventType) {
        log("demo: page %d", static_cast<ui::PageView*>(sender)->getCurrentPageIndex() + 1);
    });
}
