// The rewarded video: the cool-down on the clock, the reward step of a finished video (hearts
// once, then that request's completion), the newest screen hearing the events, and the sound
// coming back however the video ends.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>

#include "data/DatabaseStatus.h"
#include "engine/audio/AudioEngine.h"
#include "native/AdNativeBridge.h"
#include "state/AdstirUtil.h"
#include "ui/AdstirLark.h"
#include "unit/game/ui/popups/PopupFixture.h"

using popuptest::PopupTest;

namespace {

constexpr int kStart = 102, kStartFailed = 103, kFinished = 104, kReward = 105, kCanceled = 106;

time_t localTime(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 10;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class AdstirTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        AppDelegate::setAdCB();
        game()->editMaster().parameters["adReward"] = 3;
        game()->editMaster().parameters["movieRewardInterval"] = 30;
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsMovieEnable(true);
        UserConfig config;
        config.id = 1;
        config.isBGMOn = false;
        config.isSEOn = true;
        game()->setUserConfig(config);
        engine::AudioEngine::setBackgroundMusicVolume(1);
        engine::AudioEngine::setEffectsVolume(1);
    }
    /// The host's codes, as a phone's video kit sends them, then a frame for the posted step.
    void fire(std::initializer_list<int> codes) {
        for (int code : codes) m_host.fireAd(code);
        m_harness.advanceFrames(2);
    }
    static float music() { return engine::AudioEngine::getBackgroundMusicVolume(); }
    static float effects() { return engine::AudioEngine::getEffectsVolume(); }
};

TEST_F(AdstirTest, TheCoolDownRunsOnTheClockForTheIntervalOfAtLeastOneMinute) {
    MLUtil::AdstirUtil::setAdstirEnable(false, localTime(10, 45, 0));
    EXPECT_EQ(game()->getMovieRecoverTime(), static_cast<long>(localTime(11, 15, 0)));
    EXPECT_EQ(MLUtil::AdstirUtil::getAdstirRemainTime(localTime(10, 46, 30)), 29);
    EXPECT_EQ(MLUtil::AdstirUtil::getAdstirRemainTime(localTime(10, 45, 0)), 30) << "capped at the interval";
    EXPECT_FALSE(MLUtil::AdstirUtil::getAdstirEnable(localTime(11, 14, 59)));
    EXPECT_TRUE(MLUtil::AdstirUtil::getAdstirEnable(localTime(11, 15, 0)));

    for (float interval : {0.0f, -5.0f, 0.9f}) {
        SCOPED_TRACE(interval);
        game()->editMaster().parameters["movieRewardInterval"] = interval;
        MLUtil::AdstirUtil::setAdstirEnable(false, localTime(10, 45, 0));
        EXPECT_EQ(game()->getMovieRecoverTime(), static_cast<long>(localTime(10, 46, 0)));
        EXPECT_EQ(MLUtil::AdstirUtil::getAdstirRemainTime(localTime(10, 45, 0)), 1);
    }
}

TEST_F(AdstirTest, AnUncheckedClockKeepsAUsedVideoUnavailable) {
    MLUtil::AdstirUtil::setAdstirEnable(false, localTime(10, 45, 0));
    game()->setIsVerifiedTimeCorrect(false);
    EXPECT_FALSE(MLUtil::AdstirUtil::getAdstirEnable(localTime(23, 0, 0)));
    EXPECT_EQ(MLUtil::AdstirUtil::getAdstirRemainTime(localTime(10, 46, 0)), 0);
}

TEST_F(AdstirTest, AFinishedVideoPaysTheWholeHeartsOnceSavesAndRunsItsCompletion) {
    game()->editMaster().parameters["adReward"] = 2.9f;
    game()->setHeart(4);
    AdstirLark lark;
    int completions = 0;
    lark.showVideo([&completions] { ++completions; });
    EXPECT_EQ(m_host.count(host::methods::kShowAdstirVideo), 1u);
    EXPECT_EQ(music(), 0);
    EXPECT_EQ(effects(), 0);
    fire({kStart, kReward, kFinished});
    EXPECT_EQ(game()->getHeart(), 6);
    EXPECT_EQ(savedHearts(), 6);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(game()->getIsMovieEnable()) << "the cool-down started";
    EXPECT_FALSE(game()->getIsVideoSkipped());
    EXPECT_EQ(music(), 0) << "the music switch is off";
    EXPECT_EQ(effects(), 1);
    // A host that reports the same end again pays nothing more.
    fire({kFinished});
    EXPECT_EQ(game()->getHeart(), 6);
    EXPECT_EQ(completions, 1);
}

// A video whose hearts cannot be stored pays nothing: the hearts go back, the player is told
// (with the words' text when the master data has one), and no screen announces a reward.
TEST_F(AdstirTest, AVideoWhoseHeartsCannotBeStoredIsToldAndAnnouncesNothing) {
    struct Restore {
        ~Restore() { DatabaseStatus::reset(); }
    } restore;
    game()->editMaster().words["saveFailed"] = "保存できませんでした";
    DatabaseStatus::markUnusable("the disk is full");
    game()->setHeart(4);
    AdstirLark lark;
    int completions = 0;
    lark.showVideo([&completions] { ++completions; });
    fire({kStart, kReward, kFinished});
    EXPECT_EQ(game()->getHeart(), 4);
    EXPECT_EQ(completions, 0);
    auto boxes = m_host.callsTo(host::methods::kShowMsg);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(boxes[0].args[0]), "保存できませんでした");
    EXPECT_EQ(effects(), 1) << "the sound comes back all the same";
}

// The counter shows at most 999: a reward fills up to it, never past it, and never takes away
// hearts held above it; a reward that is not a number pays nothing.
TEST_F(AdstirTest, AVideoRewardStopsAtTheLargestCounterAndKeepsWhatIsHeld) {
    struct Case {
        float reward;
        int before, after;
    };
    const Case cases[] = {{3, 998, 999}, {3, 1200, 1200}, {5e9f, 10, 999}, {NAN, 10, 10}, {-4, 10, 10}};
    for (const Case& c : cases) {
        game()->editMaster().parameters["adReward"] = c.reward;
        game()->setHeart(c.before);
        MLUtil::AdstirUtil::setAdstirEnable(true);
        game()->setIsMovieEnable(true);
        AdstirLark lark;
        lark.showVideo(nullptr);
        fire({kStart, kReward, kFinished});
        EXPECT_EQ(game()->getHeart(), c.after) << c.reward << " with " << c.before;
    }
}

TEST_F(AdstirTest, TwoVideosBackToBackEachRunTheirOwnCompletion) {
    AdstirLark lark;
    int first = 0, second = 0;
    lark.showVideo([&first] { ++first; });
    fire({kStart, kFinished});
    lark.showVideo([&second] { ++second; });
    fire({kStart, kFinished});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(game()->getHeart(), 6);

    // Both ends in one frame, before either reward step ran.
    lark.showVideo([&first] { ++first; });
    m_host.fireAd(kFinished);
    lark.showVideo([&second] { ++second; });
    fire({kFinished});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(game()->getHeart(), 12);
}

TEST_F(AdstirTest, ARequestRefusedDuringAVideoLeavesThatVideoItsReward) {
    AdstirLark lark;
    int completions = 0;
    lark.showVideo([&completions] { ++completions; });
    fire({kStart});
    lark.showVideo([&completions] { ++completions; });
    fire({kStartFailed});
    EXPECT_EQ(effects(), 0) << "the playing video stays muted";
    fire({kReward, kFinished});
    EXPECT_EQ(game()->getHeart(), 3);
    EXPECT_EQ(completions, 1) << "the kept completion, once";
    EXPECT_EQ(effects(), 1);
}

TEST_F(AdstirTest, EventsGoToTheNewestScreenAndAGoneScreenStillGetsItsHearts) {
    int oldScreen = 0;
    auto older = std::make_unique<AdstirLark>();
    older->showVideo([&oldScreen] { ++oldScreen; });
    AdstirLark newer;
    fire({kStart, kFinished});
    EXPECT_EQ(oldScreen, 0) << "the older screen no longer hears the events";
    EXPECT_EQ(game()->getHeart(), 3);
    older.reset();

    // The screen that asked leaves between the end and its reward step.
    auto leaving = std::make_unique<AdstirLark>();
    leaving->showVideo([&oldScreen] { ++oldScreen; });
    m_host.fireAd(kFinished);
    leaving.reset();
    m_harness.advanceFrames(2);
    EXPECT_EQ(oldScreen, 0);
    EXPECT_EQ(game()->getHeart(), 6) << "the reward is not lost";
}

TEST_F(AdstirTest, TheSoundComesBackHoweverTheVideoEndsWithoutPayingForFailures) {
    struct Case {
        const char* what;
        std::vector<int> codes;
        double wait;
        bool message;
    };
    const Case cases[] = {
        {"fails to start", {kStartFailed}, 0, true},
        {"cancelled", {kStart, kCanceled}, 0, false},
        {"never starts", {}, AdstirLark::kStartTimeout + 1, false},
        {"never ends", {kStart}, AdstirLark::kEndTimeout + 1, false},
    };
    game()->editMaster().words["videoFailed"] = "いまは動画を再生できません。";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.clear();
        AdstirLark lark;
        int completions = 0;
        lark.showVideo([&completions] { ++completions; });
        for (int code : c.codes) m_host.fireAd(code);
        m_harness.advanceFrames(2);
        m_harness.advanceSeconds(c.wait);
        EXPECT_EQ(music(), 0);
        EXPECT_EQ(effects(), 1);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(game()->getHeart(), 0);
        EXPECT_EQ(m_host.count(host::methods::kShowMsg), c.message ? 1u : 0u);
        engine::AudioEngine::setEffectsVolume(0.5f);
        // The host ends whatever is still under way, so the next case starts afresh.
        fire({kFinished});
        game()->setHeart(0);
    }
}

}  // namespace
