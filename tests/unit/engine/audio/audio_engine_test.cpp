// AudioEngine over the recording backend: effect ids, what each request carries (loop, pitch,
// pan, gain × effects volume), stopping by id, music, missing files; and the SDL_mixer backend
// on the dummy audio driver with real files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "support/Harness.h"

using namespace engine;
using Kind = SilentAudioBackend::Kind;

namespace {
// rec is borrowed from the engine and belongs to the backend set up last, so a test that switches
// backends has to take the new pointer. SetUp makes a new backend for every test, which is why the
// tests can expect ids from 1.
struct AudioFixture : ::testing::Test {
    testsupport::TempDir dir;
    SilentAudioBackend* rec = nullptr;
    std::string tap, pull, music;

    void SetUp() override {
        rec = AudioEngine::useSilentBackend();
        tap = touch("se_tap.mp3");
        pull = touch("se_pull.mp3");
        music = touch("bgm_out.mp3");
    }
    void TearDown() override { AudioEngine::end(); }
    // The silent backend decodes nothing: an empty file stands in for a sound.
    std::string touch(const std::string& name) {
        std::string path = dir.path() + name;
        // The unnamed stream is closed at the end of the statement, so the file is on disk before
        // its path is used.
        std::ofstream(path) << "";
        return path;
    }
};
}  // namespace

TEST_F(AudioFixture, EffectsGetDistinctIdsAndCarryTheirSettings) {
    int a = AudioEngine::playEffect(tap);
    // After the path come loop, pitch, pan and gain. The first call relies on the defaults, no
    // loop and full gain; the third shows that a gain of 0 still gets an id and reaches the
    // backend.
    int b = AudioEngine::playEffect(pull, true, 1.5f, -0.5f, 0.25f);
    int c = AudioEngine::playEffect(tap, false, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    auto plays = rec->requests(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, tap);
    EXPECT_EQ(plays[0].id, a);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_EQ(plays[1].path, pull);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.0f);
}

TEST_F(AudioFixture, EffectsVolumeScalesNewAndSoundingEffects) {
    int loop = AudioEngine::playEffect(pull, true, 1, 0, 0.5f);
    AudioEngine::setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.5f);
    // The sounding effect is sent one change, its own gain times the new volume: 0.5 * 0.5 = 0.25.
    // The effect started below gets 0.8 * 0.5 = 0.4 directly in its play request.
    auto changes = rec->requests(Kind::EffectVolume);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, loop);
    EXPECT_FLOAT_EQ(changes[0].volume, 0.25f);
    AudioEngine::playEffect(tap, false, 1, 0, 0.8f);
    EXPECT_FLOAT_EQ(rec->requests(Kind::PlayEffect).back().volume, 0.4f);
    // A stopped effect is no longer adjusted.
    AudioEngine::stopEffect(loop);
    // Drops the earlier requests, among them the volume change of the loop, so only what the next
    // call sends is looked at.
    rec->clear();
    AudioEngine::setEffectsVolume(1.0f);
    for (const auto& r : rec->requests(Kind::EffectVolume)) EXPECT_NE(r.id, loop);
}

TEST_F(AudioFixture, StopByIdReachesTheBackendOnce) {
    int a = AudioEngine::playEffect(pull, true);
    int b = AudioEngine::playEffect(tap);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(a));
    // The second stop, the unknown id and the invalid id must all end in the engine, so the
    // backend sees a single request.
    AudioEngine::stopEffect(a);
    AudioEngine::stopEffect(a);
    AudioEngine::stopEffect(999);
    AudioEngine::stopEffect(AudioEngine::kInvalidId);
    auto stops = rec->requests(Kind::StopEffect);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, a);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
    EXPECT_EQ(rec->requests(Kind::StopEffect).back().id, b);
}

TEST_F(AudioFixture, OutOfRangeValuesAreClamped) {
    struct Case {
        float gain, pan, expectedVolume, expectedPan;
    };
    // NaN compares false with everything, so a plain minimum and maximum can let it through; the
    // engine is expected to turn it into 0 for both gain and pan.
    const Case cases[] = {
        {1.5f, 3.0f, 1.0f, 1.0f},
        {-0.2f, -3.0f, 0.0f, -1.0f},
        {NAN, NAN, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The call takes pan before gain, the reverse of the order in Case.
        AudioEngine::playEffect(tap, false, 1, c.pan, c.gain);
        const auto r = rec->requests(Kind::PlayEffect).back();
        EXPECT_FLOAT_EQ(r.volume, c.expectedVolume);
        EXPECT_FLOAT_EQ(r.pan, c.expectedPan);
    }
    AudioEngine::setBackgroundMusicVolume(7);
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 1);
    // Kept after the loop, because an effects volume of 0 would multiply the volume of every case
    // down to 0.
    AudioEngine::setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0);
}

TEST_F(AudioFixture, MissingFilesPlayNothingAndLogOnce) {
    testsupport::LogCapture logs;
    EXPECT_EQ(AudioEngine::playEffect(dir.path() + "nope.mp3"), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::playEffect(""), AudioEngine::kInvalidId);
    AudioEngine::preloadEffect(dir.path() + "nope.mp3");
    // One line for each of the three calls, the empty path and the preload included.
    EXPECT_EQ(logs.count("sound file not found"), 3u);
    AudioEngine::playBackgroundMusic(music, true);
    // Asking for missing music still ends the track that is playing, which accounts for the one
    // StopMusic request expected below.
    AudioEngine::playBackgroundMusic(dir.path() + "nope.mp3", true);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(rec->requests(Kind::PlayEffect).empty());
    EXPECT_TRUE(rec->requests(Kind::Preload).empty());
    EXPECT_EQ(rec->requests(Kind::StopMusic).size(), 1u);
}

TEST_F(AudioFixture, MusicPlaysStopsAndKeepsItsVolume) {
    // Set before any music plays: the volume must still reach the backend for the new track and
    // must survive the stop.
    AudioEngine::setBackgroundMusicVolume(0);
    AudioEngine::playBackgroundMusic(music, true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    auto plays = rec->requests(Kind::PlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, music);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(rec->requests(Kind::MusicVolume).back().volume, 0);
    AudioEngine::stopBackgroundMusic();
    // With nothing playing the second stop is not passed on, so the count below stays at 1.
    AudioEngine::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(rec->requests(Kind::StopMusic).size(), 1u);
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 0);
}

TEST_F(AudioFixture, PathsGoThroughTheSearchPaths) {
    FileUtils& files = FileUtils::getInstance();
    auto saved = files.getSearchPaths();
    files.addSearchPath(dir.path(), true);
    int id = AudioEngine::playEffect("se_tap.mp3");
    // The search paths belong to the whole process, so they are put back before the checks. The
    // recorded path is the full one the short name was resolved to.
    files.setSearchPaths(saved);
    EXPECT_NE(id, AudioEngine::kInvalidId);
    EXPECT_EQ(rec->requests(Kind::PlayEffect).back().path, tap);
}

TEST_F(AudioFixture, UnloadingEndsTheFilesEffects) {
    AudioEngine::preloadEffect(pull);
    // Looped, so that only the unload can end it. Playing a preloaded file must not preload it a
    // second time, hence the single Preload request.
    int id = AudioEngine::playEffect(pull, true);
    AudioEngine::unloadEffect(pull);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    EXPECT_EQ(rec->requests(Kind::Preload).size(), 1u);
    ASSERT_EQ(rec->requests(Kind::Unload).size(), 1u);
    EXPECT_EQ(rec->requests(Kind::Unload)[0].path, pull);
}

TEST_F(AudioFixture, SwitchingBackendStartsAfresh) {
    AudioEngine::playEffect(tap);
    AudioEngine::setEffectsVolume(0.3f);
    // The new backend begins with full volume, ids from 1 and an empty record: neither the running
    // effect nor the 0.3 is carried over to it.
    rec = AudioEngine::useSilentBackend();
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 1);
    EXPECT_EQ(AudioEngine::playEffect(tap), 1);
    EXPECT_EQ(rec->requests().size(), 1u);
}

// The real backend on SDL's dummy driver: decodes the game's MP3s and tracks channels.
TEST(MixerBackendTest, PlaysRealFilesOnTheDummyDriver) {
    AudioEngine::end();
    // The driver has to be chosen before init, which is what opens the device.
    AudioEngine::preferDummyDriver();
    AudioEngine::init();
    // Finding the silent backend after init means no mixer could be opened, so there is nothing to
    // test here.
    if (dynamic_cast<SilentAudioBackend*>(AudioEngine::getBackend())) GTEST_SKIP() << "no audio device";
    std::string se = std::string(PELTO_SOURCE_DIR) + "/res/snd/se/se_pull.mp3";
    std::string bgm = std::string(PELTO_SOURCE_DIR) + "/res/snd/bgm/bgm_out.mp3";
    if (!FileUtils::getInstance().isFileExist(se)) GTEST_SKIP() << "sounds not generated";
    // Looped, because a short sound might be over before the check that it is playing.
    int id = AudioEngine::playEffect(se, true, 1, 0.5f, 0.5f);
    EXPECT_NE(id, AudioEngine::kInvalidId);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(id));
    AudioEngine::stopEffect(id);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    AudioEngine::playBackgroundMusic(bgm, true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    testsupport::TempDir dir;
    std::string junk = dir.path() + "junk.mp3";
    // The file exists, so it passes the search for missing files and fails only when it is
    // decoded, which logs a different message.
    std::ofstream(junk) << "not a sound";
    testsupport::LogCapture logs;
    EXPECT_EQ(AudioEngine::playEffect(junk), AudioEngine::kInvalidId);
    EXPECT_EQ(logs.count("could not be read"), 1u);
    // This is a plain TEST without the fixture's TearDown, so it has to close the mixer itself.
    AudioEngine::end();
}

// Opening on a worker: nothing waits for the device, and the music asked for meanwhile starts
// on it (paused if it was paused); effects asked for meanwhile never sound.
TEST_F(AudioFixture, BackgroundOpeningNeverBlocksAndStartsTheMusicOnTheDevice) {
    // Drops the silent backend that SetUp installed, so the opening below starts with no device.
    AudioEngine::end();
    std::promise<void> letOpen;
    // A shared_future can be copied, unlike a future, so the lambda that captures it can be copied
    // as well.
    std::shared_future<void> opened = letOpen.get_future().share();
    SilentAudioBackend* device = nullptr;
    AudioEngine::openInBackground([opened, &device]() -> std::unique_ptr<AudioBackend> {
        // The worker waits here until the test calls set_value. That makes the opening phase
        // certain without sleeping; if one of the calls below waited for the device, the test
        // would hang.
        opened.wait();
        auto d = std::make_unique<SilentAudioBackend>();
        // Written on the worker thread and read by the test only after init has waited for the
        // worker, so the two accesses do not overlap.
        device = d.get();
        return d;
    });
    ASSERT_TRUE(AudioEngine::isOpening());
    // These return at once although the device is still opening.
    AudioEngine::setBackgroundMusicVolume(0.5f);
    AudioEngine::playBackgroundMusic(music, true);
    // The effect gets an id even though it will never be heard; the id is used below to check that
    // numbering carries on.
    int early = AudioEngine::playEffect(tap);
    AudioEngine::pauseBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    letOpen.set_value();
    AudioEngine::init();  // waits for the worker and takes the device over
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(AudioEngine::getBackend(), device);
    auto plays = device->requests(Kind::PlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, music);
    EXPECT_TRUE(plays[0].loop);
    // Music, volume and pause were all requested before the device existed, so they have to be
    // replayed on it, each from the state the engine remembered.
    EXPECT_EQ(device->requests(Kind::PauseMusic).size(), 1u);
    auto volumes = device->requests(Kind::MusicVolume);
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.back().volume, 0.5f);
    EXPECT_TRUE(device->requests(Kind::PlayEffect).empty());
    EXPECT_FALSE(AudioEngine::isEffectPlaying(early));
    // Ids go on from where the stand-in left off.
    EXPECT_GT(AudioEngine::playEffect(pull), early);
}

TEST_F(AudioFixture, EndingWhileOpeningClosesTheDevice) {
    AudioEngine::end();
    bool closed = false;
    // Sets the flag when it is destroyed, which is how the test sees that the engine let go of a
    // device it never got to use.
    struct Closing : SilentAudioBackend {
        bool* flag;
        explicit Closing(bool* f) : flag(f) {}
        ~Closing() override { *flag = true; }
    };
    AudioEngine::openInBackground([&closed]() -> std::unique_ptr<AudioBackend> {
        // The delay makes it very likely that end is called while the worker is still opening the
        // device.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::make_unique<Closing>(&closed);
    });
    // Has to wait for the worker and destroy its device before returning: the check follows at
    // once, and the destructor writes to a local of this test.
    AudioEngine::end();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AudioEngine::isOpening());
}
