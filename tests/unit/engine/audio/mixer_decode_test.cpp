// The SDL_mixer backend decodes effects on its own audio thread: a first play returns at once and
// the effect starts once decoded; what is stopped or unloaded meanwhile never sounds.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/FileUtils.h"

using namespace engine;

namespace {
// The real backend on SDL's dummy driver, its decoder slowed down and watched.
class MixerDecodeTest : public ::testing::Test {
protected:
    // Any unmet need skips the test instead of failing it: no audio device, or the generated sound
    // file is not there. After a skip m_backend may be null, and TearDown's reset copes with that.
    void SetUp() override {
        AudioEngine::end();
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before open(), which brings up the audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        m_backend = MixerAudioBackend::open(error);
        if (!m_backend) GTEST_SKIP() << "no audio device: " << error;
        m_effect = std::string(PELTO_SOURCE_DIR) + "/res/snd/se/se_pull.mp3";
        if (!FileUtils::getInstance().isFileExist(m_effect)) GTEST_SKIP() << "sounds not generated";
        // The lambda captures the fixture and uses its mutex, set and counters, so the backend
        // must not outlive them.
        m_backend->setDecoder([this](const std::string& path) {
            {
                // The lock covers only the bookkeeping and is dropped before the sleep; held
                // longer, it would make decodes() wait out the whole slow decode.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_decodedOn.insert(std::this_thread::get_id());
                ++m_decodes;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(m_slowMs));
            return Mix_LoadWAV(path.c_str());
        });
    }
    // m_backend is declared before the mutex and the set, so left to the destructor it would go
    // after them, while its decoder still refers to both. Resetting it here reverses that order.
    void TearDown() override { m_backend.reset(); }
    /// Waits (bounded) until the effect sounds or the time is up.
    bool soundsWithin(int id, int ms) {
        for (int waited = 0; waited < ms; waited += 5) {
            // Both checks are needed: isEffectPlaying() is already true while the decode is
            // pending, and Mix_Playing(-1) counts the mixer channels that are really playing.
            if (m_backend->isEffectPlaying(id) && Mix_Playing(-1) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    int decodes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_decodes;
    }

    std::unique_ptr<MixerAudioBackend> m_backend;
    std::string m_effect;
    std::mutex m_mutex;
    std::set<std::thread::id> m_decodedOn;
    int m_decodes = 0;
    // Delay added to each decode. 200 ms stands well clear of the 100 ms bound the first test puts
    // on the play call.
    int m_slowMs = 200;
};
}  // namespace

TEST_F(MixerDecodeTest, AFirstPlayDoesNotDecodeOnTheCallersThread) {
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_backend->playEffect(1, m_effect, false, 1, 0, 1));
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 100);  // the decode alone takes 200 ms here
    EXPECT_TRUE(m_backend->isEffectPlaying(1));  // on its way
    EXPECT_TRUE(soundsWithin(1, 3000));
    // The set is shared with the decoding thread, so it is read under the same mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    ASSERT_EQ(m_decodedOn.size(), 1u);
    EXPECT_NE(*m_decodedOn.begin(), std::this_thread::get_id());
}

TEST_F(MixerDecodeTest, APreloadedEffectDecodesOnceAndPlaysAtOnce) {
    ASSERT_TRUE(m_backend->preloadEffect(m_effect));
    ASSERT_TRUE(m_backend->preloadEffect(m_effect));  // already on its way: not twice
    for (int waited = 0; waited < 3000 && decodes() == 0; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The count rises when a decode starts, not when it ends, so this waits out the 200 ms delay
    // plus 100 ms for the load itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_slowMs + 100));
    m_slowMs = 0;
    ASSERT_TRUE(m_backend->playEffect(7, m_effect, false, 1, 0, 1));
    EXPECT_GT(Mix_Playing(-1), 0);  // started by the call itself
    // Two preloads and one play together cost a single decode.
    EXPECT_EQ(decodes(), 1);
}

TEST_F(MixerDecodeTest, StoppedOrUnloadedBeforeItsDecodeNeverSounds) {
    // Looping, so an effect that started by mistake would still be sounding at the check after the
    // wait.
    ASSERT_TRUE(m_backend->playEffect(1, m_effect, true, 1, 0, 1));
    m_backend->stopEffect(1);
    EXPECT_FALSE(m_backend->isEffectPlaying(1));
    ASSERT_TRUE(m_backend->playEffect(2, m_effect, true, 1, 0, 1));
    m_backend->unloadEffect(m_effect);
    EXPECT_FALSE(m_backend->isEffectPlaying(2));
    // 400 ms in all, enough for a 200 ms decode to finish and wrongly start a channel.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_slowMs + 200));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(m_backend->isEffectPlaying(1));
    EXPECT_FALSE(m_backend->isEffectPlaying(2));
}

TEST_F(MixerDecodeTest, AFileThatIsNoSoundIsRefusedAtOnce) {
    std::string text = std::string(PELTO_SOURCE_DIR) + "/README.md";
    EXPECT_FALSE(m_backend->playEffect(1, text, false, 1, 0, 1));
    EXPECT_FALSE(m_backend->preloadEffect(text));
    // The refusal comes before the decoder is called at all, so the caller learns of it from the
    // return value.
    EXPECT_EQ(decodes(), 0);
}
