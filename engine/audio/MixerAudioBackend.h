// MixerAudioBackend: sound through SDL2_mixer. One music stream, effects on mixer channels.
// SDL_mixer cannot change the playback rate of a channel, so the pitch is ignored here. Effects
// are decoded on an audio thread of the backend's own (preloaded or at their first play), never
// on the caller's.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the audio device; null (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    /// Decodes one effect file (Mix_LoadWAV by default); tests see on which thread it runs.
    using Decoder = std::function<Mix_Chunk*(const std::string& fullPath)>;
    void setDecoder(Decoder decoder) { m_decode = std::move(decoder); }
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

    /// A play asked for before its effect was decoded.
    struct WaitingPlay {
        int id;
        std::string path;
        bool loop;
        float pan, volume;
    };

    MixerAudioBackend() = default;
    static bool looksLikeSound(const std::string& fullPath);
    void startDecoder();
    void stopDecoder();
    void decodeLoop();
    void decoded(const std::string& path, Mix_Chunk* chunk);
    void requestDecode(const std::string& fullPath);
    bool startChannel(const WaitingPlay& play, Mix_Chunk* chunk);
    int channelOf(int id) const;
    WaitingPlay* waitingPlay(int id);

    // Guards everything below that the audio thread touches (chunks, channels, queues).
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_decoder;
    bool m_stopping = false;
    Decoder m_decode;
    std::deque<std::string> m_toDecode;
    std::set<std::string> m_decoding;
    std::vector<WaitingPlay> m_waiting;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::unique_ptr<_Mix_Music, MusicDeleter> m_music;
    /// Effect id last started on each channel (0: none). A channel reused by a newer effect
    /// forgets the older id, so stopping a finished effect never cuts a newer one.
    std::vector<int> m_channelIds;
};

}  // namespace engine
