/*
 * Plays sound through SDL_mixer: one music stream at a time, and effects on numbered mixer
 * channels. Decoded effects are cached by path in m_chunks, so playing or preloading a file reads
 * it once until it is unloaded. Callers know effects by id, the mixer knows them by channel, and
 * m_channelIds links the two. open must succeed before there is an object to call, and the
 * destructor shuts the mixer down in the reverse order.
 */
#include "audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

// Volume 0.5 becomes 64, as MIX_MAX_VOLUME is 128. A negative result would only query the mixer
// and leave the volume as it was.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Pan −1 … 1 to the left and right gains of Mix_SetPanning (255 is full).
void setPan(int channel, float pan) {
    // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255, pan 0
    // gives 255 on both. Pan has to stay within −1 … 1, since a Uint8 cannot hold a negative gain.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}
}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void MixerAudioBackend::MusicDeleter::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is copied before the shutdown calls, which then undo the steps already
        // taken.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->m_channelIds.assign(kChannels, 0);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Nothing may still play from the buffers freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Freed by hand because the members' own destructors run after this body, when the mixer is
    // already closed.
    m_chunks.clear();
    m_music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    Mix_HaltMusic();
    m_music.reset(Mix_LoadMUS(fullPath.c_str()));
    if (!m_music) {
        log("audio: music %s could not be read: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    // For music the count is the number of plays, so 1 means once; Mix_PlayChannel counts repeats,
    // so there 0 means once.
    if (Mix_PlayMusic(m_music.get(), loop ? -1 : 1) != 0) {
        log("audio: music %s could not be played: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    m_music.reset();
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = m_chunks.find(fullPath);
    if (it != m_chunks.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("audio: effect %s could not be read: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successful loads are stored, so a file that failed is tried again on the next call.
    m_chunks[fullPath].reset(chunk);
    return chunk;
}

bool MixerAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float, float pan, float volume) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    // Channel −1 asks for a free one; with all of them busy the call fails and the effect is
    // dropped.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("audio: effect %s could not be played: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    if (channel >= static_cast<int>(m_channelIds.size())) m_channelIds.resize(channel + 1, 0);
    m_channelIds[channel] = id;
    // A channel keeps the volume and panning of its previous effect, so both are set on each
    // start.
    Mix_Volume(channel, mixVolume(volume));
    setPan(channel, pan);
    return true;
}

int MixerAudioBackend::channelOf(int id) const {
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    // Id 0 marks an empty slot, so searching for it would find an unused channel; it is refused
    // instead.
    return id != 0 && it != m_channelIds.end() ? static_cast<int>(it - m_channelIds.begin()) : -1;
}

void MixerAudioBackend::stopEffect(int id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelIds[channel] = 0;
}

void MixerAudioBackend::setEffectVolume(int id, float volume) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool MixerAudioBackend::isEffectPlaying(int id) const {
    int channel = channelOf(id);
    // An id stays in its slot after the effect ends, so the mixer has to be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool MixerAudioBackend::preloadEffect(const std::string& fullPath) { return chunkFor(fullPath) != nullptr; }

void MixerAudioBackend::unloadEffect(const std::string& fullPath) {
    auto it = m_chunks.find(fullPath);
    if (it == m_chunks.end()) return;
    // One chunk may sound on several channels at once; each is halted before the buffer is freed.
    for (int channel = 0; channel < static_cast<int>(m_channelIds.size()); ++channel) {
        if (Mix_GetChunk(channel) != it->second.get()) continue;
        Mix_HaltChannel(channel);
        m_channelIds[channel] = 0;
    }
    m_chunks.erase(it);
}

void MixerAudioBackend::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
