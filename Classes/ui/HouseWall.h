// HouseWall: the full-screen wall of the maker's other apps. A web page slides up from the bottom
// under a header picture and a close button; once loaded, a script puts the hottest apps first,
// then the apps of the wall's category. "market" links go to the host's browser.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {
class WebView;
}

namespace MoorLark {

class HouseWall : public engine::ui::Widget {
public:
    enum kCategory { kCategoryGirl = 0, kCategoryAction = 1, kCategoryHouchi = 2, kCategoryOthers = 3 };

    HouseWall() = default;
    /// Constructs and sets up the wall (null when its layouts cannot be read).
    static HouseWall* create();
    /// Also sets the category, names the widget "wallScene", hides it and its web view and adds it.
    static HouseWall* create(engine::Node* parent, kCategory category);
    bool init() override;
    /// The wall button of the title and the character select: nothing while a popup is open;
    /// otherwise a new wall of category 1 (action) added to `parent` and slid in. Null when not opened.
    static HouseWall* open(engine::Node* parent);
    /// One of the game's own pages (licence, privacy, credits) in the same wall, under the game's
    /// header saying `title`; opened from a popup, so no popup check. Null when not opened.
    static HouseWall* openPage(engine::Node* parent, const std::string& url, const std::string& title);
    /// The wall over the running scene, scrolled to the app `appId` (an advert card's tap).
    static HouseWall* openEntry(const std::string& appId);
    /// The address of a page shipped in res/pages.
    static std::string shippedPageUrl(const std::string& file);
    /// What the wall shows: its apps page for an empty `url`, else that page.
    void showPage(const std::string& url, const std::string& title);

    kCategory getCategory() const { return m_category; }
    void setCategory(kCategory category) { m_category = category; }
    void setCategory(int category);
    engine::ui::WebView* getWebView() const { return m_webView; }
    void setWebView(engine::ui::WebView* webView) { m_webView = webView; }
    bool getIsPageRequested() const { return m_isPageRequested; }
    bool getIsPageLoaded() const { return m_isPageLoaded; }
    /// The retry panel's message (a failed load, or a page that stopped answering).
    std::string getFailedMessage() const;

    /// Slides the wall in; the page is requested the first time only.
    void show();
    /// The close button's touch handler: slides the wall out on touch end.
    void onCloseWall(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    engine::Size getBaseWinSize() const;
    std::string getScriptToOrderByCategory() const;

    /// The class the page gives the apps of a category ("girl", "action", "houchi", "others").
    static std::string getCategoryClass(kCategory category);
    /// The page address (the wall_url setting).
    static std::string getPageUrl();

private:
    static HouseWall* findOrCreate(engine::Node* parent);
    std::string currentUrl() const;
    void initPageHeader(const engine::Size& base, float scale);
    bool initLayout(const engine::Size& base, float& scale);
    void initHeader(const engine::Size& base, float scale);
    bool initCloseButton(const engine::Size& base, float scale);
    void initLoading();
    void initWebView(const engine::Size& base, float scale);
    void initReload();
    void onPageFailed();
    void onPageFinished();
    void scrollToFocus();
    void showFailed(const std::string& message);

    kCategory m_category = kCategoryOthers;
    bool m_isPageRequested = false;
    engine::ui::WebView* m_webView = nullptr;
    bool m_isPageLoaded = false;
    engine::Node* m_inner = nullptr;
    float m_headerHeight = 0;
    std::string m_pageUrl;       // empty: the wall's own page
    std::string m_requestedUrl;  // the page last loaded
    std::string m_networkMessage;
    std::string m_focusEntry;    // an app to scroll to once the page is in order  // the retry panel's own text, for a load that failed
};

}  // namespace MoorLark
