// SoundManager over the recording audio backend: the sound switch, the effect volume, music
// that is not restarted, and sound names turned into the game's files.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "state/SoundManager.h"
#include "support/Harness.h"

using engine::AudioEngine;
using Kind = engine::SilentAudioBackend::Kind;

namespace {

// Checks SoundManager by the requests that reach a silent, recording audio backend, so nothing is
// heard. The sound switch lives in the user defaults, which each test reads from a temporary
// folder of its own. The manager is a singleton and is reset before each test, because it
// remembers the music last asked for. Files are compared by the end of their path, as the start
// depends on the machine.
bool endsWith(const std::string& s, const std::string& tail) {
    // The length is checked first because the sizes are unsigned: with a tail longer than the text
    // the subtraction would wrap and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(tmp.path());
        // Must follow the change of path, so that the switch is read from the new folder and not
        // kept from an earlier test.
        engine::UserDefault::getInstance().reload();
        rec = AudioEngine::useSilentBackend();
        sound = SoundManager::getInstance();
        sound->reset();
    }
    void TearDown() override {
        AudioEngine::end();
        // Restored while the temporary folder still exists, as members are destroyed after
        // TearDown. The reload then drops a switch set by this test.
        engine::FileUtils::getInstance().setWritablePath(m_oldWritable);
        engine::UserDefault::getInstance().reload();
    }
    void setSwitch(bool on) { engine::UserDefault::getInstance().setBoolForKey("SOUND_SWITCH", on); }

    testsupport::TempDir tmp;
    engine::SilentAudioBackend* rec = nullptr;
    SoundManager* sound = nullptr;

private:
    std::string m_oldWritable;
};

TEST_F(SoundManagerTest, SwitchOffStartsNothingAndGivesIdZero) {
    setSwitch(false);
    EXPECT_EQ(sound->playSE("se_tap"), 0);
    EXPECT_EQ(sound->playEffect("se_tap"), 0);
    EXPECT_EQ(sound->playEffect("se_tap", 0.5f), 0);
    EXPECT_EQ(sound->playEffectLoop("se_pull"), 0);
    sound->playBackgroundMusic("bgm_out", true);
    EXPECT_TRUE(rec->requests(Kind::PlayEffect).empty());
    EXPECT_TRUE(rec->requests(Kind::PlayMusic).empty());
    // Preloading does not ask the switch.
    sound->preloadEffect("se_tap");
    EXPECT_EQ(rec->requests(Kind::Preload).size(), 1u);
}

TEST_F(SoundManagerTest, EffectsPlayTheirFileWithTheirGainAndLoop) {
    // Zero tells the two ways of playing apart: playSE takes this volume, while playEffect without
    // a volume stays at 1.
    sound->setVolumeSE(0.0f);
    struct Case {
        int id;
        float volume;
        bool loop;
        const char* file;
    };
    // The sounds are played while this table is built. A braced list is evaluated from first to
    // last, so request i belongs to case i.
    const Case cases[] = {
        {sound->playSE("se_tap"), 0.0f, false, "res/snd/se/se_tap.mp3"},
        {sound->playEffect("se_tap"), 1.0f, false, "res/snd/se/se_tap.mp3"},
        {sound->playEffect("se_hit", 0.25f), 0.25f, false, "res/snd/se/se_hit.mp3"},
        {sound->playEffectLoop("se_pull"), 1.0f, true, "res/snd/se/se_pull.mp3"},
    };
    auto played = rec->requests(Kind::PlayEffect);
    ASSERT_EQ(played.size(), std::size(cases));
    for (size_t i = 0; i < played.size(); ++i) {
        // Even the effect played at volume 0 has an id, since 0 means that nothing was started.
        EXPECT_NE(cases[i].id, 0) << i;
        EXPECT_FLOAT_EQ(played[i].volume, cases[i].volume) << i;
        EXPECT_EQ(played[i].loop, cases[i].loop) << i;
        EXPECT_FLOAT_EQ(played[i].pitch, 1.0f);
        EXPECT_FLOAT_EQ(played[i].pan, 0.0f);
        EXPECT_TRUE(endsWith(played[i].path, cases[i].file)) << played[i].path;
    }
    sound->stopEffect(cases[3].id);
    ASSERT_EQ(rec->requests(Kind::StopEffect).size(), 1u);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(cases[3].id));
}

TEST_F(SoundManagerTest, EmptyNamesAreIgnored) {
    // The switch is on here, so the 0 comes from the empty name alone.
    EXPECT_EQ(sound->playSE(""), 0);
    EXPECT_EQ(sound->playEffectLoop(""), 0);
    sound->preloadEffect("");
    EXPECT_TRUE(rec->requests().empty());
}

TEST_F(SoundManagerTest, MusicAlreadyAskedForIsNotRestarted) {
    sound->playBackgroundMusic("bgm_out", true);
    sound->playBackgroundMusic("bgm_out", true);
    sound->playBackgroundMusic("bgm_in", true);
    sound->playBackgroundMusic("bgm_out", true);
    auto music = rec->requests(Kind::PlayMusic);
    // Four calls give three requests: the second repeats the current music and is dropped. Only
    // the latest name is remembered, so going back to bgm_out after bgm_in starts it again.
    ASSERT_EQ(music.size(), 3u);
    EXPECT_TRUE(endsWith(music[0].path, "res/snd/bgm/bgm_out.mp3"));
    EXPECT_TRUE(endsWith(music[1].path, "res/snd/bgm/bgm_in.mp3"));
    EXPECT_TRUE(music[0].loop);
}

TEST_F(SoundManagerTest, MusicAskedForWhileSwitchedOffStaysSilentWhenAskedAgain) {
    setSwitch(false);
    sound->playBackgroundMusic("bgm_out", true);
    setSwitch(true);
    // The name was remembered although nothing played, so this call counts as a repeat and sends
    // no request.
    sound->playBackgroundMusic("bgm_out", true);
    EXPECT_TRUE(rec->requests(Kind::PlayMusic).empty());
    EXPECT_EQ(sound->getCurrentMusic(), "bgm_out");
}

TEST_F(SoundManagerTest, VolumesReachTheAudioEngine) {
    sound->setBackgroundMusicVolume(0.0f);
    sound->setEffectVolume(0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.0f);
    // The effect volume of playSE is the manager's own, not the engine's.
    EXPECT_FLOAT_EQ(sound->getVolumeSE(), 1.0f);
}

}  // namespace
