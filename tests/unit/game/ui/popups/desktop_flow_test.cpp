// The popups with the desktop host, end to end as a player meets them: the video screen plays and
// pays its hearts once, after which the button shows the cool-down; the compose dialog takes
// typed text (SDL text input, Japanese) and the share opens the web link with it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/ui/TextInput.h"
#include "ui/AdstirLark.h"
#include "ui/PopupHeartShortage.h"
#include "ui/PopupShare.h"
#include "ui/PopupShareAlert.h"
#include "unit/game/screens/overlays/OverlayFixture.h"
#include "DesktopHost.h"
#include "ProcessLauncher.h"
#include "ShareLinks.h"

namespace {

class DesktopFlowTest : public overlaytest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        AppDelegate::setAdCB();
        browser = m_tmp.path() + "/browser.sh";
        // The temporary stream closes at the semicolon, so the script is complete on disk before
        // anything runs it. Each launch overwrites "opened" with its first argument.
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << m_tmp.path() << "/opened\"\n";
        // A file made by ofstream has no execute bit, and without one the script could not be
        // started as a command.
        chmod(browser.c_str(), 0755);
        m_desktop.setBrowserCommand(browser);
        m_desktop.setVideoSeconds(0.2);
        game()->setTutorialProgress(kTutorialDone);
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsMovieEnable(true);
        game()->editMaster().parameters["adReward"] = 3;
        game()->editMaster().parameters["shareReward"] = 2;
        game()->editMaster().parameters["movieRewardInterval"] = 30;
    }
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame. A timeout returns false, leaving the caller to assert on it.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            m_harness.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // A failed ASSERT leaves this helper alone; the calling test carries on with its next line.
    void tap(const std::string& path) {
        engine::Node* node = m_harness.find(path);
        ASSERT_NE(node, nullptr) << path;
        engine::Size size = node->getContentSize();
        m_harness.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        m_harness.advanceFrames(1);
    }
    // The event goes straight to the handler, past SDL's queue. The copy is cut to the event's
    // small fixed buffer, so long text must be sent in several pieces.
    static void typeWithKeyboard(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        engine::ui::TextInput::handleSDLEvent(event);
    }
    // The browser is a separate process, so its end must be awaited before the file is read. If
    // nothing was opened the result is an empty string.
    std::string opened() {
        host::ProcessLauncher::waitForAll();
        std::ifstream in(m_tmp.path() + "/opened");
        std::string line;
        std::getline(in, line);
        return line;
    }

    // Members are destroyed in reverse order, so the folder outlives the host that was given paths
    // inside it.
    testsupport::TempDir m_tmp;
    std::string browser;
    host::DesktopHost m_desktop;
};

TEST_F(DesktopFlowTest, TheVideoPlaysPaysOnceAndTheButtonThenShowsTheCoolDown) {
    AdstirLark lark;
    auto* popup = PopupHeartShortage::create();
    popup->setOnTapReward([&lark] { lark.showVideo(nullptr); });
    m_scene->addChild(popup);
    popup->show();
    m_harness.advanceSeconds(0.5);
    tap("//btn_reward");
    ASSERT_TRUE(pumpUntil([&] { return m_harness.find("//ad_video_close") != nullptr; })) << "the video ends";
    tap("//ad_video_close");
    ASSERT_TRUE(pumpUntil([&] { return game()->getHeart() > 0; }));
    // The extra second gives a second payment time to arrive, which the exact count of 3 would
    // then expose.
    m_harness.advanceSeconds(1);
    EXPECT_EQ(game()->getHeart(), 3) << "the hearts arrive once";
    EXPECT_EQ(m_harness.find("//ad_video"), nullptr);

    popup->show();
    m_harness.advanceSeconds(0.5);
    engine::Node* minutes = m_harness.find("//Clear_btm_reward4_9");
    ASSERT_NE(minutes, nullptr);
    EXPECT_TRUE(minutes->isVisible());
    // Part minutes round up, so a few seconds into the 30-minute interval the button still reads
    // 30.
    EXPECT_EQ(textOf(minutes, "Text_time"), "30");
}

TEST_F(DesktopFlowTest, TypedJapaneseGoesIntoTheShareLink) {
    game()->editMaster().words["androidStoreUrl"] = "https://store.example/app";
    game()->editMaster().words["hashTag"] = "#pelto";
    game()->editMaster().words["shareFailed"] = "で負けちゃった… ";
    // All three links are the same, so the expected text holds whichever one is used.
    for (int n = 1; n <= 3; ++n) game()->editMaster().words["vineUrl" + std::to_string(n)] = "https://v.example/";
    game()->setStageNumber(2);
    auto* panel = PopupShare::create();
    m_scene->addChild(panel);
    panel->show(1);
    m_harness.advanceSeconds(0.5);
    tap("//btn_twitter");
    m_harness.advanceSeconds(0.5);
    ASSERT_NE(m_harness.find("//host_text_field"), nullptr) << "the host's text field is up";
    tap("//host_text_field");
    // Two events show that typed pieces are appended in order after the prepared text: " 楽しい",
    // then "！".
    typeWithKeyboard(" 楽しい");
    typeWithKeyboard("！");
    std::string expected = "ステージ2で負けちゃった… https://store.example/app #pelto \n https://v.example/ 楽しい！";
    tap("//alert_button_send");
    EXPECT_EQ(opened(), host::ShareLinks::twitterUrl(expected));
    m_harness.advanceSeconds(1);
    EXPECT_EQ(m_harness.find("//host_text_field"), nullptr) << "the field goes with the dialog";
    EXPECT_EQ(game()->getHeart(), 2) << "the day's share reward";
}

TEST_F(DesktopFlowTest, SaveCopiesThePictureIntoThePicturesFolder) {
    std::string pictures = m_tmp.path() + "/Pictures";
    m_desktop.setPicturesFolder(pictures);
    {
        std::ifstream in(std::string(PELTO_SOURCE_DIR) + "/res/images/icon_heart.png", std::ios::binary);
        // The output stream closes at the semicolon, so the whole picture is on disk before the
        // popup is given its name.
        std::ofstream(engine::FileUtils::getInstance().getWritablePath() + "gacha_result.png", std::ios::binary) << in.rdbuf();
    }
    auto* panel = PopupShare::create(PopupShare::kWithScreenshot);
    m_scene->addChild(panel);
    panel->show("gacha_result.png", 2);
    m_harness.advanceSeconds(0.5);
    tap("//btn_save");
    size_t saved = 0;
    // The test does not create this folder. If the save did not either, the iterator throws and
    // the test fails; the count below covers a folder left empty.
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        EXPECT_EQ(std::filesystem::file_size(entry.path()), std::filesystem::file_size(panel->getPicturePath()));
        ++saved;
    }
    EXPECT_EQ(saved, 1u);
}

}  // namespace
