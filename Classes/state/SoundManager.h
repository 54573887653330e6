// SoundManager: the game's one entry for music and sound effects. Sounds are named bare
// ("se_tap", "bgm_out") and found as <folder><name>.mp3; the key-value setting "SOUND_SWITCH"
// (default on) gates every effect and music start. Main thread only.
#pragma once

#include <string>

class SoundManager {
public:
    static SoundManager* getInstance();

    /// Starts the music unless it is the one last requested (that one keeps playing).
    void playBackgroundMusic(const std::string& name, bool loop);
    /// The audio engine's music volume: 0 mutes, 1 is full.
    void setBackgroundMusicVolume(float volume);
    /// The gain playSE uses (0 or 1 from the player's effects setting).
    void setVolumeSE(float volume);
    /// The audio engine's overall effects volume (muted around rewarded videos).
    void setEffectVolume(float volume);

    /// An effect at the player's effect volume; the effect id, 0 when nothing started.
    int playSE(const std::string& name);
    virtual int playEffect(const std::string& name);
    virtual int playEffect(const std::string& name, float gain);
    virtual int playEffectLoop(const std::string& name);
    void stopEffect(int id);
    /// Loads an effect ahead of its first use (whatever the sound switch says).
    void preloadEffect(const std::string& name);

    const std::string& getCurrentMusic() const { return m_currentMusic; }
    float getVolumeSE() const { return m_effectVolume; }
    /// Back to the first state (tests).
    void reset();

protected:
    SoundManager() = default;
    virtual ~SoundManager() = default;

private:
    static bool isSoundOn();
    int startEffect(const std::string& name, bool loop, float gain) const;
    std::string effectPath(const std::string& name) const;

    static SoundManager* m_mySingleton;
    std::string m_currentMusic;
    float m_effectVolume = 1.0f;
    std::string m_effectFolder = "res/snd/se/";
    std::string m_musicFolder = "res/snd/bgm/";
};
