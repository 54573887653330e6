// MixerAudioBackend: sound through SDL2_mixer. One music stream, effects on mixer channels.
// SDL_mixer cannot change the playback rate of a channel, so the pitch is ignored here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the audio device; null (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan, float volume) override;
    void stopEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectPlaying(int id) const override;
    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };

    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& fullPath);
    int channelOf(int id) const;

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::unique_ptr<_Mix_Music, MusicDeleter> m_music;
    /// Effect id last started on each channel (0: none). A channel reused by a newer effect
    /// forgets the older id, so stopping a finished effect never cuts a newer one.
    std::vector<int> m_channelIds;
};

}  // namespace engine
