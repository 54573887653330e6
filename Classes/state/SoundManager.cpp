// Sound by bare name over the engine's audio engine.
#include "state/SoundManager.h"

#include <cstdio>

#include "data/StringUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/UserDefault.h"

SoundManager* SoundManager::m_mySingleton = nullptr;

namespace {
// The folder must end in a slash: "res/snd/se/" and "se_tap" give "res/snd/se/se_tap.mp3".
std::string soundPath(const std::string& folder, const std::string& name) {
    return MLUtil::StringUtil::formatText("%s%s.mp3", folder.c_str(), name.c_str());
}
}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!m_mySingleton) m_mySingleton = new SoundManager();
    return m_mySingleton;
}

bool SoundManager::isSoundOn() { return engine::UserDefault::getInstance().getBoolForKey("SOUND_SWITCH", true); }

std::string SoundManager::effectPath(const std::string& name) const { return soundPath(m_effectFolder, name); }

void SoundManager::playBackgroundMusic(const std::string& name, bool loop) {
    if (name == m_currentMusic) return;
    // Kept before the switch is read: asking again for this name does nothing even once sound is on.
    m_currentMusic = name;
    // An empty name starts nothing and does not stop music already playing, but having been
    // remembered it lets the previous name be started again.
    if (!isSoundOn() || name.empty()) return;
    engine::AudioEngine::playBackgroundMusic(soundPath(m_musicFolder, name), loop);
}

void SoundManager::setBackgroundMusicVolume(float volume) { engine::AudioEngine::setBackgroundMusicVolume(volume); }
// Held here and applied per effect by playSE alone, unlike setEffectVolume, which goes straight to
// the engine.
void SoundManager::setVolumeSE(float volume) { m_effectVolume = volume; }
void SoundManager::setEffectVolume(float volume) { engine::AudioEngine::setEffectsVolume(volume); }

// All effect starts pass through here, so the switch is read anew for each one; turning it off
// does not stop a loop already running.
int SoundManager::startEffect(const std::string& name, bool loop, float gain) const {
    if (!isSoundOn() || name.empty()) return 0;
    return engine::AudioEngine::playEffect(effectPath(name), loop, 1.0f, 0.0f, gain);
}

// Goes through the virtual playEffect, so a subclass overriding that also receives these calls.
int SoundManager::playSE(const std::string& name) { return playEffect(name, m_effectVolume); }
int SoundManager::playEffect(const std::string& name) { return startEffect(name, false, 1.0f); }
int SoundManager::playEffect(const std::string& name, float gain) { return startEffect(name, false, gain); }
int SoundManager::playEffectLoop(const std::string& name) { return startEffect(name, true, 1.0f); }
void SoundManager::stopEffect(int id) { engine::AudioEngine::stopEffect(id); }

void SoundManager::preloadEffect(const std::string& name) {
    // Without this an empty name would ask the engine for "res/snd/se/.mp3".
    if (name.empty()) return;
    engine::AudioEngine::preloadEffect(effectPath(name));
}

// Stops no sound and leaves the engine's own volumes alone; forgetting the name lets the same
// music be requested again.
void SoundManager::reset() {
    m_currentMusic.clear();
    m_effectVolume = 1.0f;
}
