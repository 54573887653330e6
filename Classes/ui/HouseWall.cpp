// HouseWall: set-up from its layouts, the web view's callbacks, and the slide in and out.
#include "ui/HouseWall.h"

#include "data/GameSettings.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "native/CommonNativeBridge.h"
#include "state/GameManager.h"
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/web/WebView.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Widget;

namespace MoorLark {

namespace {
constexpr float kSlideSeconds = 0.75f;
constexpr int kWallZOrder = 100;
const char* const kNotRespondingMessage = "ページが応答していません。\nthe page is not responding";

// Builds jQuery code that moves every element matching the selector to the front of #js-service.
// Each one goes in front of the one before, so the matches end up reversed: a, b becomes b, a. The
// selector lands between single quotes and must hold none itself.
std::string prependScript(const std::string& selector) {
    return "        var hotApps = $('" + selector + "');        var services = $('#js-service');"
           "        for (var i = 0; i < hotApps.length; i++) {            services.prepend(hotApps[i]);        }        ";
}
}  // namespace

HouseWall* HouseWall::create() { return engine::createWithInit<HouseWall>(); }

// The wall comes back hidden and with nothing requested; show() starts the first load. It carries
// the name findOrCreate looks for, so a later open on the same parent finds this wall instead of
// making a second.
HouseWall* HouseWall::create(engine::Node* parent, kCategory category) {
    HouseWall* wall = create();
    if (!wall) return nullptr;
    wall->setCategory(category);
    wall->setName("wallScene");
    wall->setVisible(false);
    wall->m_webView->setVisible(false);
    if (parent) parent->addChild(wall);
    return wall;
}

// Gives null while getIsPopShow holds. openPage has no such check, which is what lets a popup open
// a page.
HouseWall* HouseWall::open(engine::Node* parent) {
    if (!parent || GameManager::sharedGameManager()->getIsPopShow()) return nullptr;
    HouseWall* wall = findOrCreate(parent);
    if (!wall) return nullptr;
    // Set before the page is asked for, because onPageFinished reads the category when the load
    // ends.
    wall->setCategory(kCategoryAction);
    wall->showPage("", "");
    return wall;
}

HouseWall* HouseWall::openEntry(const std::string& appId) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    HouseWall* wall = scene ? open(scene) : nullptr;
    if (!wall) return nullptr;
    // Set after open(), which may have started a load. If it did, m_isPageLoaded is false and
    // onPageFinished does the scrolling; if the page was already there, no new load will end, so
    // the scroll is done here.
    wall->m_focusEntry = appId;
    if (wall->m_isPageLoaded) wall->scrollToFocus();
    return wall;
}

// Only plain ids reach the page's script: an entry is a word of letters.
void HouseWall::scrollToFocus() {
    // Taken and cleared before the check, so an entry is used once and a refused one is not tried
    // again after the next load. Only lowercase letters pass: "news" scrolls, while "news2" and
    // "News" do nothing.
    const std::string id = m_focusEntry;
    m_focusEntry.clear();
    if (id.empty() || id.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) return;
    m_webView->evaluateJS("var e = document.getElementById('" + id + "'); if (e) e.scrollIntoView(); 1");
}

HouseWall* HouseWall::openPage(engine::Node* parent, const std::string& url, const std::string& title) {
    if (!parent || url.empty()) return nullptr;
    HouseWall* wall = findOrCreate(parent);
    if (wall) wall->showPage(url, title);
    return wall;
}

// One wall (and one page helper) per screen: opening again, or opening one of the game's own
// pages, shows the same wall.
HouseWall* HouseWall::findOrCreate(engine::Node* parent) {
    if (auto* existing = dynamic_cast<HouseWall*>(parent->getChildByName("wallScene"))) return existing;
    HouseWall* wall = create();
    if (!wall) return nullptr;
    wall->setName("wallScene");
    // Over everything of its screen, popups included: a page opened from a popup covers it.
    parent->addChild(wall, kWallZOrder);
    return wall;
}

std::string HouseWall::shippedPageUrl(const std::string& file) {
    std::string root = engine::FileUtils::getInstance().getResourceRoot();
    if (root.empty()) root = std::filesystem::current_path().string();
    if (root.back() != '/') root += '/';
    return "file://" + root + "res/pages/" + file;
}

void HouseWall::showPage(const std::string& url, const std::string& title) {
    // Must be stored before show(), which reads it through currentUrl() to decide whether a load
    // is needed. An empty address selects the wall's own page.
    m_pageUrl = url;
    // The wall's links to its apps are "market:"; a page of the game's hands web links to the browser.
    m_webView->setJavascriptInterfaceScheme(url.empty() ? "market" : "https");
    if (engine::Node* header = m_inner->getChildByName("page_header")) {
        header->setVisible(!url.empty());
        if (auto* text = dynamic_cast<engine::ui::Text*>(header->getChildByName("title"))) text->setString(title);
    }
    show();
}

std::string HouseWall::currentUrl() const { return m_pageUrl.empty() ? getPageUrl() : m_pageUrl; }

void HouseWall::setCategory(int category) {
    // A number outside the range leaves the category as it was, so the cast always yields a value
    // between the two ends.
    if (category >= kCategoryGirl && category <= kCategoryOthers) m_category = static_cast<kCategory>(category);
}

// The order matters: initLayout makes m_inner and the scale that the later steps use, and
// initHeader records the height that initWebView subtracts. A missing layout or close button fails
// the whole wall; a missing header, loading icon or retry panel does not.
bool HouseWall::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    const Size base = getBaseWinSize();
    float scale = 1;
    if (!initLayout(base, scale)) return false;
    initHeader(base, scale);
    if (engine::Node* mask = m_inner->getChildByName("mask")) mask->setContentSize(base);
    if (!initCloseButton(base, scale)) return false;
    initLoading();
    initWebView(base, scale);
    initReload();
    return true;
}

bool HouseWall::initLayout(const Size& base, float& scale) {
    m_inner = engine::CSLoader::createNode("wall_scene.csb");
    if (!m_inner || m_inner->getContentSize().width <= 0) return false;
    // Read before m_inner is resized below, or the scale would come out as 1. A layout 640 wide on
    // a base of 1280 gives 2. The check above keeps a zero width out of the division.
    const float wallWidth = m_inner->getContentSize().width;
    engine::log("base[%f] wall[%f]", base.width, wallWidth);
    scale = base.width / wallWidth;
    m_inner->setContentSize(base);
    setTouchEnabled(true);
    // Keeps touches on the wall from also reaching the screen beneath it.
    setSwallowTouches(true);
    setContentSize(m_inner->getContentSize());
    m_inner->setName("wallInner");
    addChild(m_inner);
    return true;
}

void HouseWall::initHeader(const Size& base, float scale) {
    auto* header = engine::ui::ImageView::create("wall_header.jpg");
    if (!header) return;
    header->setAnchorPoint({0, 1});
    header->setPosition({0, base.height});
    header->setScale(scale);
    // Kept unscaled, so its users multiply by scale: a picture 100 high at scale 2 covers 200
    // units.
    m_headerHeight = header->getContentSize().height;
    m_inner->addChild(header);
    initPageHeader(base, scale);
}

// The game's own pages cover the wall's picture title with the game's header and their name.
void HouseWall::initPageHeader(const Size& base, float scale) {
    auto* plate = engine::Node::create();
    auto* bar = engine::Sprite::create("res/images/ui_header.png");
    auto* title = engine::ui::Text::create("", "", 48);
    if (!plate || !bar || !title) return;
    plate->setName("page_header");
    plate->setVisible(false);
    bar->setAnchorPoint({0.5f, 1});
    bar->setPosition({base.width / 2, base.height});
    // Width and height are scaled apart, so the bar spans the whole base and is exactly as tall as
    // the scaled picture it covers.
    bar->setScale(base.width / bar->getContentSize().width, scale * m_headerHeight / bar->getContentSize().height);
    title->setName("title");
    // Slightly above the bar's middle: with a base height of 1920 and a scaled header of 200, y is
    // 1920 - 90 = 1830, where the middle is 1820.
    title->setPosition({base.width / 2, base.height - scale * m_headerHeight * 0.45f});
    plate->addChild(bar);
    plate->addChild(title);
    m_inner->addChild(plate);
}

bool HouseWall::initCloseButton(const Size& base, float scale) {
    engine::Node* close = engine::CSLoader::createNode("btn_close.csb");
    auto* button = close ? dynamic_cast<Widget*>(close->getChildByName("Button_1")) : nullptr;
    if (!button) return false;
    button->setAnchorPoint({1, 1});
    button->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onCloseWall(sender, type); });
    close->setPosition({base.width - 10 * scale, base.height - 13 * scale});
    close->setScale(scale);
    m_inner->addChild(close);
    return true;
}

void HouseWall::initLoading() {
    if (engine::Node* failed = m_inner->getChildByName("failed")) failed->setVisible(false);
    engine::Node* icon = m_inner->getChildByName("icon_loadhing");
    // Loaded only when the layout has the icon; without either, the wall works with no loading
    // animation.
    engine::ActionTimeline* timeline = icon ? engine::CSLoader::createTimeline("icon_loading.csb") : nullptr;
    if (!timeline) return;
    icon->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

void HouseWall::initWebView(const Size& base, float scale) {
    m_webView = engine::ui::WebView::create();
    m_webView->setName("webView");
    m_webView->setAnchorPoint({0, 0});
    // Stops below the header, so the header and the close button stay uncovered. The view is added
    // to the wall after m_inner, and therefore draws over everything in it, the retry panel
    // included.
    m_webView->setContentSize({base.width, base.height - scale * m_headerHeight});
    addChild(m_webView);
    m_webView->setJavascriptInterfaceScheme("market");
    m_webView->setOnJSCallback([](engine::ui::WebView*, const std::string& url) {
        NativeExt::CommonNativeBridge::launchBrowser(url);
    });
    m_webView->setOnDidFailLoading([this](engine::ui::WebView*, const std::string&) { onPageFailed(); });
    m_webView->setOnDidFinishLoading([this](engine::ui::WebView*, const std::string&) { onPageFinished(); });
    // A page whose helper died is gone even if it had loaded: offer the retry instead of a blank.
    m_webView->setOnProcessGone([this](engine::ui::WebView*) {
        m_isPageLoaded = false;
        showFailed(m_networkMessage);
    });
    // A page stuck in a script is no network failure: say what it is, and offer the reload.
    m_webView->setOnResponsiveChanged([this](engine::ui::WebView*, bool responsive) {
        if (!responsive) showFailed(kNotRespondingMessage);
    });
}

void HouseWall::initReload() {
    engine::Node* failed = m_inner->getChildByName("failed");
    auto* reload = failed ? dynamic_cast<Widget*>(failed->getChildByName("//btn_reload")) : nullptr;
    if (!reload) return;
    // Saved before a failure can overwrite it: showFailed writes different messages into this one
    // text, and a network failure after an unresponsive page needs the layout's words back.
    if (auto* message = dynamic_cast<engine::ui::Text*>(failed->getChildByName("message"))) m_networkMessage = message->getString();
    // The handler holds the panel as a plain pointer, so the panel must stay in the layout for as
    // long as the button can be touched.
    reload->addTouchEventListener([this, failed](engine::Ref*, TouchEventType type) {
        if (type != TouchEventType::ENDED) return;
        // A real second load: the page is not loaded until the new one says so.
        m_isPageLoaded = false;
        m_webView->loadURL(currentUrl());
        m_webView->setVisible(true);
        failed->setVisible(false);
        if (engine::Node* icon = m_inner->getChildByName("icon_loadhing")) icon->setVisible(true);
    });
}

void HouseWall::onPageFailed() {
    // Once the page has loaded, a later failure leaves it on view instead of replacing it with the
    // retry panel.
    if (m_isPageLoaded) return;
    showFailed(m_networkMessage);
}

void HouseWall::showFailed(const std::string& message) {
    m_webView->setVisible(false);
    if (engine::Node* icon = m_inner->getChildByName("icon_loadhing")) icon->setVisible(false);
    engine::Node* failed = m_inner->getChildByName("failed");
    if (!failed) return;
    failed->setVisible(true);
    if (auto* text = dynamic_cast<engine::ui::Text*>(failed->getChildByName("message"))) text->setString(message);
}

// Reads the text whether or not the panel is visible; before the first failure it is the layout's
// own message.
std::string HouseWall::getFailedMessage() const {
    engine::Node* failed = m_inner->getChildByName("failed");
    auto* text = failed ? dynamic_cast<engine::ui::Text*>(failed->getChildByName("message")) : nullptr;
    return text ? text->getString() : "";
}

void HouseWall::onPageFinished() {
    m_isPageLoaded = true;
    if (engine::Node* icon = m_inner->getChildByName("icon_loadhing")) icon->setVisible(false);
    // Sorting comes before scrolling, since it moves entries and would shift the one just scrolled
    // to. Both belong to the wall's own page only.
    if (m_pageUrl.empty()) m_webView->evaluateJS(getScriptToOrderByCategory());
    if (m_pageUrl.empty()) scrollToFocus();
}

void HouseWall::show() {
    const std::string url = currentUrl();
    // The page is requested once; another page asked of the same wall is loaded in its place.
    if (!m_isPageRequested || url != m_requestedUrl) {
        // Going from the wall to a page and back to the wall loads three times; opening the same
        // address twice loads once and keeps what is there, a shown retry panel included.
        m_isPageLoaded = false;
        if (engine::Node* failed = m_inner->getChildByName("failed")) failed->setVisible(false);
        if (engine::Node* icon = m_inner->getChildByName("icon_loadhing")) icon->setVisible(true);
        m_webView->loadURL(url);
        m_isPageRequested = true;
        m_requestedUrl = url;
    }
    setVisible(true);
    // Over a shown retry panel the page stays hidden, or it would cover the retry button.
    engine::Node* failed = m_inner->getChildByName("failed");
    m_webView->setVisible(!(failed && failed->isVisible()));
    // A closing slide may still be running, and its last step would hide the wall just reopened.
    stopAllActions();
    setPosition({0, -engine::Director::getInstance()->getVisibleSize().height});
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideSeconds, Vec2(0, 0))));
}

void HouseWall::onCloseWall(engine::Ref*, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    // Ends an opening slide that is still running, so two moves do not pull at the same position.
    stopAllActions();
    auto* slide = engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideSeconds, Vec2(0, -getBaseWinSize().height)));
    // Hidden only after the slide, or the wall would vanish at once. It stays a child of its
    // screen with its page kept, ready for findOrCreate and show().
    runAction(engine::Sequence::create(slide, engine::CallFunc::create([this] {
        setVisible(false);
        m_webView->setVisible(false);
    })));
}

Size HouseWall::getBaseWinSize() const { return engine::Director::getInstance()->getVisibleSize(); }

std::string HouseWall::getCategoryClass(kCategory category) {
    switch (category) {
    case kCategoryGirl: return "girl";
    case kCategoryAction: return "action";
    case kCategoryHouchi: return "houchi";
    default: return "others";
    }
}

// The later script wins the front, so the hottest entries lead and the category follows. For
// "action", the list other, action, hottest becomes action, other, hottest and then hottest,
// action, other.
std::string HouseWall::getScriptToOrderByCategory() const {
    return prependScript("#js-service ." + getCategoryClass(m_category)) + prependScript("#js-service .hottest");
}

std::string HouseWall::getPageUrl() { return GameSettings::getInstance().resolvedWallUrl(); }

}  // namespace MoorLark
