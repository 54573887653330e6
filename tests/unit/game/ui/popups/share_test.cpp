// Sharing: the daily reward comes back at the next local midnight and is paid once a day; the
// compose dialog's prepared texts (empty for Facebook, downloaded texts copied as they are);
// what the player typed reaches the host's share with the picture; saving needs a picture.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "engine/core/FileUtils.h"
#include "state/ShareUtil.h"
#include "ui/PopupShare.h"
#include "ui/PopupShareAlert.h"
#include "ui/PopupShareHeart.h"
#include "ui/PopupShare.h"
#include "unit/game/ui/popups/PopupFixture.h"

using popuptest::PopupTest;

namespace {

// Drives the share panels and their compose dialog against a host that records calls and gives
// prepared answers. A test shows a panel, taps a network button to open the dialog, taps send and
// then fires the share result itself. Hearts, the day's share flag, the popup flag and the calls
// recorded by the host tell what happened. Game state is set before the step that reads it, and
// simulated time is advanced between steps so that animations and button locks can end.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so June 2026 is stored as 126 and 5.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // With -1 mktime works out itself whether daylight saving applies on that date. A fixed 0
    // would move summer times by an hour in zones that have it, and midnight would no longer be
    // midnight.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class ShareTest : public PopupTest {
protected:
    // Sets up the state in which a share pays: tutorial done, clock verified, the day's share
    // unused, two hearts as reward. Tests about refusals take back one of these conditions.
    void SetUp() override {
        PopupTest::SetUp();
        game()->setTutorialProgress(kTutorialDone);
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsDailyShare(true);
        game()->editMaster().parameters["shareReward"] = 2;
        game()->editMaster().words["androidStoreUrl"] = "https://store.example/app";
        game()->editMaster().words["hashTag"] = "#pelto";
        game()->editMaster().words["shareGet"] = "をゲットしたよ！ ";
        game()->editMaster().words["shareClear"] = "をクリアしたよ！ ";
        // The three addresses differ only in their last digit, so a test can accept any of them by
        // looking at one character.
        for (int n = 1; n <= 3; ++n) game()->editMaster().words["vineUrl" + std::to_string(n)] = "https://v.example/" + std::to_string(n);
    }
    /// Opens the compose dialog of a panel with the button `name` and waits for it.
    void openDialog(PopupBase* panel, const char* name) {
        // The first wait is for the panel, the second for the dialog, whose text field shows only
        // once it is open.
        m_harness.advanceSeconds(0.5);
        tapWidget(find(panel, name));
        m_harness.advanceSeconds(0.5);
    }
    engine::Node* dialogButton(PopupShareAlert* alert, const char* name) { return find(alert->getLayout(), name); }
    // Copies an icon into the writable folder and returns the bare file name, which is what show()
    // is given. The temporary output stream closes at the end of its statement, so the file is
    // complete before the name is returned.
    std::string writePicture() {
        std::string path = engine::FileUtils::getInstance().getWritablePath() + "share_test.png";
        std::ifstream in(std::string(PELTO_SOURCE_DIR) + "/res/images/icon_heart.png", std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
        return "share_test.png";
    }
};

TEST_F(ShareTest, TheDailyShareComesBackAtTheNextLocalMidnight) {
    struct Case {
        time_t shared, midnight;
    };
    // Covers the last minute of a day, its first second, a month's end and a year's end. A share
    // at 23:59 comes back after one minute, one at 00:00:01 only after almost a full day.
    const Case cases[] = {
        {localTime(2026, 6, 10, 23, 59, 0), localTime(2026, 6, 11, 0, 0, 0)},
        {localTime(2026, 6, 10, 0, 0, 1), localTime(2026, 6, 11, 0, 0, 0)},
        {localTime(2026, 1, 31, 23, 59, 0), localTime(2026, 2, 1, 0, 0, 0)},
        {localTime(2026, 12, 31, 12, 0, 0), localTime(2027, 1, 1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        MLUtil::ShareUtil::setDailyShare(false, c.shared);
        EXPECT_EQ(game()->getDailyShareRecoverTime(), static_cast<long>(c.midnight));
        // The moment asked about is passed in, so no real time has to pass. The limit is
        // inclusive: one second before midnight is still refused, midnight itself is granted.
        EXPECT_FALSE(MLUtil::ShareUtil::getDailyShare(c.midnight - 1));
        EXPECT_TRUE(MLUtil::ShareUtil::getDailyShare(c.midnight));
    }
    // An unchecked clock never gives it back by time.
    MLUtil::ShareUtil::setDailyShare(false, cases[0].shared);
    game()->setIsVerifiedTimeCorrect(false);
    // This is a full day past a midnight that was granted above, so only the unverified clock can
    // keep the answer false.
    EXPECT_FALSE(MLUtil::ShareUtil::getDailyShare(cases[0].midnight + 86400));
}

TEST_F(ShareTest, PreparedTextsAreEmptyForFacebookAndCopyDownloadedTextsAsTheyAre) {
    // The percent signs would be taken for placeholders if the name were ever used as a format
    // string. The expected text below holds them unchanged.
    game()->editMaster().characters[4].name = "天使%sちゃん%d";
    game()->setStageNumber(3);
    EXPECT_EQ(PopupShareAlert::prepareText(PopupShareAlert::kFacebook, 0, 4), "");
    EXPECT_EQ(PopupShareAlert::prepareText(PopupShareAlert::kFacebook, 2, 4), "");
    EXPECT_EQ(PopupShareAlert::prepareText(PopupShareAlert::kTwitter, 2, 4),
              "天使%sちゃん%dをゲットしたよ！ https://store.example/app #pelto");
    std::string clear = PopupShareAlert::prepareText(PopupShareAlert::kTwitter, 0, 0);
    // Which of the three video addresses is used is not fixed, so all but the last character is
    // compared exactly and the last digit only has to lie between 1 and 3.
    EXPECT_EQ(clear.substr(0, clear.size() - 1), "ステージ3をクリアしたよ！ https://store.example/app #pelto \n https://v.example/");
    EXPECT_TRUE(clear.back() >= '1' && clear.back() <= '3') << clear;
    // A long text is no problem.
    game()->editMaster().words["hashTag"] = std::string(600, 'x');
    // The tag alone has 600 characters and other words are added to it, so a text cut at 600 or
    // fewer fails.
    EXPECT_GT(PopupShareAlert::prepareText(PopupShareAlert::kTwitter, 1, 0).size(), 600u);
}

TEST_F(ShareTest, TheTextFieldSitsWhereTheWindowShapeSays) {
    // With this height the sum worked out below would be negative, 1454.08 − 1704 = −249.92, and y
    // stays at 90 with nothing added.
    EXPECT_EQ(PopupShareAlert::textFieldOrigin(960, 1704), engine::Vec2(40, 90));
    // A wide window: 1.28 × 1136 − 1200 = 254.08 design units, 198.5 drawn units, half of it.
    engine::Vec2 wide = PopupShareAlert::textFieldOrigin(960, 1200);
    EXPECT_FLOAT_EQ(wide.x, 50);
    EXPECT_NEAR(wide.y, 90 + 99.25f, 0.01f);
}

TEST_F(ShareTest, TheTypedTextGoesToTheShareAndTheDayIsRewardedOnce) {
    // The answer differs from the prepared text, so finding it in the share call shows that the
    // field was read again on sending.
    m_host.answer(host::methods::kGetTextFieldString, std::string("楽しい！ #pelto"));
    game()->setHeart(5);
    auto* panel = PopupShare::create();
    m_scene->addChild(panel);
    int completes = 0;
    panel->setOnCompleteCB([&completes] { ++completes; });
    for (int share = 0; share < 2; ++share) {
        SCOPED_TRACE(share);
        // Drops the calls of the round before, so that each count of one below holds for this
        // round alone. The prepared answer has to outlast this, as both rounds expect the same
        // typed text.
        m_host.clear();
        panel->show(0);
        openDialog(panel, "btn_twitter");
        ASSERT_EQ(m_host.count(host::methods::kInitTextField), 1u);
        auto frame = m_host.callsTo(host::methods::kInitTextField)[0].args;
        EXPECT_EQ(std::get<float>(frame[0]), 40);
        EXPECT_EQ(std::get<std::string>(frame[4]), "タップしてテキストを入力...");
        EXPECT_EQ(m_host.count(host::methods::kSetTextFieldVisible), 1u) << "the field shows once the dialog is open";
        tapWidget(dialogButton(panel->getAlert(), "alert_button_send"));
        auto shares = m_host.callsTo(host::methods::kOnShareTwitter);
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(std::get<std::string>(shares[0].args[0]), "楽しい！ #pelto");
        EXPECT_EQ(m_host.count(host::methods::kDeleteKeyboard), 1u);
        // Sending only hands the text to the host. The hiding of the panel and the reward are
        // checked after the host's result arrives here.
        m_host.fireShare(0);
        m_harness.advanceFrames(2);
        m_harness.advanceSeconds(1);
        EXPECT_FALSE(panel->getLayout()->isVisible()) << "the panel hides after the share";
        // The second share of the day opens no reward popup, so the checks on it below would fail.
        if (share > 0) continue;
        EXPECT_EQ(game()->getHeart(), 7);
        EXPECT_TRUE(game()->getIsPopShow()) << "the reward popup is open";
        // The reward popup is expected as the panel's newest child. Were another node last, the
        // cast would give null and the assertion would stop the test before it is used.
        auto* heart = dynamic_cast<PopupShareHeart*>(panel->getChildren().back());
        ASSERT_NE(heart, nullptr);
        EXPECT_EQ(textOf(heart, "heart_text"), "02");
        tapWidget(find(heart, "btn_close"));
        m_harness.advanceSeconds(1);
        EXPECT_FALSE(game()->getIsPopShow());
    }
    EXPECT_EQ(game()->getHeart(), 7) << "one reward for two shares on one day";
    // One call over both rounds, although the panel hid after each share.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(game()->getIsPopShow());
}

TEST_F(ShareTest, FacebookCancelSharesNothingAndBeforeTheTutorialNoRewardIsPaid) {
    game()->setTutorialProgress(kTutorialFirstClear);
    auto* panel = PopupShare::create();
    m_scene->addChild(panel);
    panel->show(1);
    openDialog(panel, "btn_facebook");
    auto texts = m_host.callsTo(host::methods::kSetTextFieldString);
    ASSERT_EQ(texts.size(), 1u);
    // The empty text is really sent to the field, once, instead of the call being left out.
    EXPECT_EQ(std::get<std::string>(texts[0].args[0]), "");
    tapWidget(dialogButton(panel->getAlert(), "alert_button_cancel"));
    EXPECT_EQ(m_host.count(host::methods::kOnShareFacebook), 0u);
    // Lets the button lock left by the cancel tap run out, or the next tap could be refused.
    waitLock();
    openDialog(panel, "btn_facebook");
    tapWidget(dialogButton(panel->getAlert(), "alert_button_send"));
    EXPECT_EQ(m_host.count(host::methods::kOnShareFacebook), 1u);
    m_host.fireShare(0);
    m_harness.advanceSeconds(1);
    EXPECT_EQ(game()->getHeart(), 0);
    EXPECT_TRUE(game()->getIsDailyShare()) << "the day's share is still there after the tutorial";
    EXPECT_FALSE(game()->getIsPopShow());
}

TEST_F(ShareTest, ThePicturePanelSavesOnlyAPictureAndItsRewardClosesIt) {
    auto* panel = PopupShare::create(PopupShare::kWithScreenshot);
    m_scene->addChild(panel);
    panel->pushScreenshotSave();
    EXPECT_EQ(m_host.count(host::methods::kOnSaveImageToPhotos), 0u) << "no picture yet";

    std::string file = writePicture();
    // The prepared text is built from this character's name, so the id and the name must both be
    // set before the dialog opens.
    panel->setCharaId(4);
    game()->editMaster().characters[4].name = "天使";
    int hides = 0;
    panel->setHideCB([&hides] { ++hides; });
    panel->show(file, 2);
    m_harness.advanceSeconds(0.5);
    auto* picture = find(panel, "gacha_140");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    // Content height times scale is the height as drawn, which must match whatever the size of the
    // image file.
    EXPECT_FLOAT_EQ(picture->getContentSize().height * picture->getScaleY(), PopupShare::kPictureHeight);
    tapWidget(find(panel, "btn_save"));
    auto saves = m_host.callsTo(host::methods::kOnSaveImageToPhotos);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(std::get<std::string>(saves[0].args[0]), panel->getPicturePath());

    waitLock();
    openDialog(panel, "btn_twitter");
    EXPECT_EQ(std::get<std::string>(m_host.callsTo(host::methods::kSetTextFieldString)[0].args[0]),
              "天使をゲットしたよ！ https://store.example/app #pelto");
    // The picture shows whole inside its frame: as tall as the frame, its own shape.
    auto* thumb = dynamic_cast<engine::ui::Widget*>(find(panel->getAlert()->getLayout(), "alert_screenshot"));
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->isVisible());
    // The custom size is the frame, the content size what is drawn in it. The 0.01 allows for
    // rounding when the picture is scaled.
    engine::Size box = thumb->getCustomSize(), shown = thumb->getContentSize();
    EXPECT_GT(shown.height, 0);
    EXPECT_LE(shown.width, box.width + 0.01f);
    EXPECT_LE(shown.height, box.height + 0.01f);
    EXPECT_NEAR(shown.width / shown.height, 1.0f, 0.01f) << "the square test picture stays square";
    tapWidget(dialogButton(panel->getAlert(), "alert_button_send"));
    // Argument 0 is the text and argument 1 the picture, the same path that was given for saving.
    EXPECT_EQ(std::get<std::string>(m_host.callsTo(host::methods::kOnShareTwitter)[0].args[1]),
              panel->getPicturePath());
    m_host.fireShare(0);
    m_harness.advanceSeconds(1);
    EXPECT_TRUE(panel->getLayout()->isVisible()) << "the picture panel stays after a share";
    EXPECT_EQ(game()->getHeart(), 2);
    auto* heart = dynamic_cast<PopupShareHeart*>(panel->getChildren().back());
    ASSERT_NE(heart, nullptr);
    tapWidget(find(heart, "btn_close"));
    m_harness.advanceSeconds(1);
    EXPECT_FALSE(panel->getLayout()->isVisible()) << "closing the reward closes the panel";
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(game()->getIsPopShow());
}

TEST_F(ShareTest, AShareResultAfterThePanelIsGoneIsHarmless) {
    auto* panel = PopupShare::create();
    m_scene->addChild(panel);
    panel->show(0);
    openDialog(panel, "btn_twitter");
    tapWidget(dialogButton(panel->getAlert(), "alert_button_send"));
    panel->removeFromParent();
    // These frames let the removed panel be freed before the result arrives, so a callback still
    // tied to it would touch freed memory. SetUp's state would pay two hearts, hence the check for
    // zero.
    m_harness.advanceFrames(2);
    m_host.fireShare(0);
    m_harness.advanceFrames(2);
    EXPECT_EQ(game()->getHeart(), 0);
    EXPECT_FALSE(game()->getIsPopShow());
}

}  // namespace
