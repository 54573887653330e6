// The title: the first interactive screen, reached once master data is in place. From here the
// player starts (stage select), jumps to the event page, opens the settings, the recommended
// games or the promotional banner; the title is also one place an interstitial advert may show.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "state/GameManager.h"
#include "ui/ButtonLarkAdapter.h"
#include "ui/TimelinePlayer.h"

// A layer that owns its buttons and timeline players, while the nodes they act on belong to the
// scene tree. The push methods are handlers bound through m_buttons; TouchType is part of their
// signature, but none of them looks at it.
class TitleScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static engine::Scene* createScene();
    TitleScene();
    bool init() override;

    void pushStart(engine::Ref* sender, TouchType type);
    void pushRanking(engine::Ref* sender, TouchType type);
    void pushConfig(engine::Ref* sender, TouchType type);
    void pushCloseConfig(engine::Ref* sender, TouchType type);
    void pushBGM(engine::Ref* sender, TouchType type);
    void pushSE(engine::Ref* sender, TouchType type);
    void pushNoti(engine::Ref* sender, TouchType type);
    void pushAgree(engine::Ref* sender, TouchType type);
    void pushLicence(engine::Ref* sender, TouchType type);
    void pushCredit(engine::Ref* sender, TouchType type);
    // Shows a shipped page under the given title; urlWord names the master data word used for the
    // browser fallback.
    void openOwnPage(const std::string& file, const std::string& title, const std::string& urlWord);
    void pushBanner(engine::Ref* sender, TouchType type);
    void pushMoorlarkWall(engine::Ref* sender, TouchType type);

    // next performs the actual change of scene and is dropped if leaving is refused.
    void exitScene(std::function<void()> next);
    void updateBanner();
    void initConfig(engine::Node* toggleNode, bool on);
    // Needs the popup and the toggle pointers that pushConfig sets.
    void tintRowIcon(engine::Node* toggleNode, bool on);

    engine::Node* getTitleNode() const { return m_titleNode; }
    engine::Node* getConfigPopup() const { return m_configPopup; }
    int getShownBannerId() const { return m_shownBannerId; }
    ButtonLarkAdapter<int>& getButtons() { return m_buttons; }

    /// Ends the run this many frames after the title shows (0: never) — headless runs.
    static void setQuitAfterFrames(int frames) { s_quitAfterFrames = frames; }

private:
    void onTitleReady();
    void decideInterstitial();
    void placeHeader();
    void registerTitleButtons();
    void hideRankingButton();
    void registerConfigButtons();
    void writeConfig();
    void startQuitCountdown();
    void addBannerButton();

    ButtonLarkAdapter<int> m_buttons;
    GameManager* m_game;
    // Plain pointers to children of this layer, null until loaded or if loading failed.
    engine::Node* m_titleNode = nullptr;
    engine::Node* m_headerNode = nullptr;
    engine::Node* m_configPopup = nullptr;
    // Found inside the popup's "pop_anim" node; one that is missing stays null and its switch is
    // skipped.
    engine::Node* m_bgmToggle = nullptr;
    engine::Node* m_seToggle = nullptr;
    engine::Node* m_notiToggle = nullptr;
    TimelinePlayer m_titlePlayer;
    TimelinePlayer m_headerPlayer;
    TimelinePlayer m_configPlayer;
    // Keyed by toggle node, so the three switches can animate independently of one another.
    std::map<engine::Node*, TimelinePlayer> m_togglePlayers;
    // Set by updateBanner even when no picture can be shown for the id.
    int m_shownBannerId = 1;
    bool m_isLeaving = false;
    // Each layout path serves twice, to create the node and to bind its player, and both must name
    // the same file.
    const std::string m_titleCsb = "res/title2.csb";
    const std::string m_headerCsb = "res/Title_Header.csb";
    const std::string m_configCsb = "res/POP_Attribute.csb";
    const std::string m_configIn = "attribute_in";
    const std::string m_configOut = "attribute_out";
    const std::string m_toggleOn = "on";
    const std::string m_toggleOff = "off";
    // Working copies of the switches; pushConfig overwrites them from the stored config before
    // they are shown.
    bool m_isBGMOn = true;
    bool m_isSEOn = true;
    bool m_isNotiOn = true;
    // Ticks left before the run ends; used when s_quitAfterFrames is above zero.
    int m_quitLeft = 0;
    // Static, so it can be set before a title exists; init reads it once.
    static int s_quitAfterFrames;
};
