// SilentAudioBackend: plays nothing and writes down every request, in order. Used when no audio
// device opens (headless runs) and by tests, which read the requests back.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    enum class Kind {
        PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
        PlayEffect, StopEffect, EffectVolume, Preload, Unload, PauseAll, ResumeAll
    };
    /// One request; fields that do not apply to the kind keep their defaults.
    struct Request {
        Kind kind;
        std::string path;
        int id = 0;
        bool loop = false;
        float pitch = 1, pan = 0, volume = 1;
    };

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan, float volume) override;
    void stopEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    /// Effects count as sounding until stopped (nothing here ever finishes by itself).
    bool isEffectPlaying(int id) const override { return m_sounding.count(id) > 0; }
    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<Request>& requests() const { return m_requests; }
    /// Requests of one kind, in order.
    std::vector<Request> requests(Kind kind) const;
    void clear() { m_requests.clear(); }

private:
    void add(Kind kind, const std::string& path = "", int id = 0) {
        m_requests.push_back({kind, path, id, false, 1, 0, 1});
    }

    std::vector<Request> m_requests;
    std::set<int> m_sounding;
};

}  // namespace engine
