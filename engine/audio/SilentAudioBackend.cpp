/*
 * Answers each call by appending a Request to m_requests, and reports success wherever a result is
 * expected. Beside that log, m_sounding holds the ids started and not yet stopped, which is what
 * isEffectPlaying looks at. Clearing the log leaves that set alone.
 */
#include "audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    m_requests.push_back({Kind::PlayMusic, fullPath, 0, loop});
    return true;
}

void SilentAudioBackend::stopMusic() { add(Kind::StopMusic); }
void SilentAudioBackend::pauseMusic() { add(Kind::PauseMusic); }
void SilentAudioBackend::resumeMusic() { add(Kind::ResumeMusic); }

void SilentAudioBackend::setMusicVolume(float volume) {
    // Request is filled by position, so the defaults for pitch (1) and pan (0) are spelled out to
    // reach the volume.
    m_requests.push_back({Kind::MusicVolume, "", 0, false, 1, 0, volume});
}

bool SilentAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                                    float volume) {
    m_requests.push_back({Kind::PlayEffect, fullPath, id, loop, pitch, pan, volume});
    // A set holds an id once, so a single stopEffect ends it even after two starts.
    m_sounding.insert(id);
    return true;
}

void SilentAudioBackend::stopEffect(int id) {
    add(Kind::StopEffect, "", id);
    m_sounding.erase(id);
}

void SilentAudioBackend::setEffectVolume(int id, float volume) {
    m_requests.push_back({Kind::EffectVolume, "", id, false, 1, 0, volume});
}

bool SilentAudioBackend::preloadEffect(const std::string& fullPath) {
    add(Kind::Preload, fullPath);
    return true;
}

void SilentAudioBackend::unloadEffect(const std::string& fullPath) { add(Kind::Unload, fullPath); }
void SilentAudioBackend::pauseAll() { add(Kind::PauseAll); }
void SilentAudioBackend::resumeAll() { add(Kind::ResumeAll); }

// Returns copies, which stay valid when later calls grow or clear the log.
std::vector<SilentAudioBackend::Request> SilentAudioBackend::requests(Kind kind) const {
    std::vector<Request> out;
    for (const Request& r : m_requests)
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace engine
