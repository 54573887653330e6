// AudioBackend: what actually makes (or pretends to make) the sound. AudioEngine keeps the ids,
// volumes and bookkeeping; a backend only starts and stops what it is told to.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// `fullPath` is an existing file. False when it cannot be decoded or played.
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// 0–1.
    virtual void setMusicVolume(float volume) = 0;

    /// Starts effect `id`; `volume` (0–1) is the effect's gain times the overall effects volume.
    /// Pitch is a playback-rate factor, pan −1 (left) … 1 (right). False when it cannot play.
    virtual bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void setEffectVolume(int id, float volume) = 0;
    /// Whether effect `id` still sounds (a finished one-shot no longer does).
    virtual bool isEffectPlaying(int id) const = 0;
    virtual bool preloadEffect(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;

    /// Everything at once, around the app going to the background.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace engine
