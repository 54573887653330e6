/*
 * Plays music and effects through SDL_mixer, decoding effects on a worker thread. playEffect()
 * starts a decoded chunk at once; otherwise it queues the path in m_toDecode and the play in
 * m_waiting, and decodeLoop() starts the waiting plays when the chunk is ready. m_channelIds
 * records which effect id was last put on each mixer channel, 0 meaning none. Both threads touch
 * these containers, so m_mutex guards them while the decoder runs; the music calls do without it.
 */
#include "audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"

namespace engine {

namespace {
// Limits how many effects sound at once: with all 32 channels busy, Mix_PlayChannel fails and the
// next effect is not heard.
constexpr int kChannels = 32;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64. Nothing is clamped here, and SDL_mixer takes a negative
// volume as a query, so callers must keep to 0–1.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Pan −1 … 1 to the left and right gains of Mix_SetPanning (255 is full).
void setPan(int channel, float pan) {
    // The side panned away from gets quieter while the other stays full: pan 0.5 gives left 128
    // and right 255. Pan must lie within −1 … 1, as the cast to Uint8 does not clamp.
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
    // The buffer of 1024 sample frames at 44100 Hz adds about 23 ms of delay. On failure the steps
    // before it are undone in reverse order.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->m_channelIds.assign(kChannels, 0);
    backend->startDecoder();
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // The decoder goes first: it could otherwise store a chunk or start a channel during the
    // teardown. After the join no lock is needed.
    stopDecoder();
    // Nothing may still play from the buffers freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and music are freed while the mixer is still open, before Mix_CloseAudio.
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
    // Here 1 means play once; Mix_PlayChannel counts extra repeats instead, so startChannel()
    // passes 0 for the same.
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

// Whether the file starts like a sound SDL_mixer reads (MP3 with or without its tag, WAVE, Ogg,
// FLAC): anything else is refused at once, without waiting for a decode to fail.
bool MixerAudioBackend::looksLikeSound(const std::string& fullPath) {
    unsigned char head[4] = {0, 0, 0, 0};
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) return false;
    size_t got = SDL_RWread(file, head, 1, sizeof head);
    SDL_RWclose(file);
    if (got < 4) return false;
    auto starts = [&](const char* tag) { return std::memcmp(head, tag, 4) == 0; };
    // An MPEG frame begins with eleven set bits: all of the first byte and the top three of the
    // second. FF FB passes, since FB & E0 is E0.
    bool mpegFrame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    return mpegFrame || std::memcmp(head, "ID3", 3) == 0 || starts("RIFF") || starts("OggS") || starts("fLaC");
}

void MixerAudioBackend::startDecoder() {
    m_decoder = std::thread([this] { decodeLoop(); });
}

void MixerAudioBackend::stopDecoder() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so the decoder cannot miss the wake-up between testing its
        // condition and going to sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_decoder.joinable()) m_decoder.join();
}

// The audio thread: decodes what was asked for, then starts the plays that waited for it.
void MixerAudioBackend::decodeLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_toDecode.empty(); });
        // Stopping wins over queued work: paths still in m_toDecode are left undecoded.
        if (m_stopping) return;
        std::string path = m_toDecode.front();
        m_toDecode.pop_front();
        // The lock is released for the slow decode, so other calls can go on meanwhile. That is
        // why the path was copied out of the queue first. When m_decode is set, it takes the place
        // of Mix_LoadWAV.
        lock.unlock();
        Mix_Chunk* chunk = m_decode ? m_decode(path) : Mix_LoadWAV(path.c_str());
        if (!chunk) log("audio: effect %s could not be read: %s", path.c_str(), Mix_GetError());
        lock.lock();
        decoded(path, chunk);
    }
}

// Caller holds m_mutex. A file unloaded while it decoded is dropped.
void MixerAudioBackend::decoded(const std::string& path, Mix_Chunk* chunk) {
    // unloadEffect() erases the path from m_decoding, so a count of 0 means the result is no
    // longer wanted. If a file is unloaded and requested again in mid-decode, it is queued twice:
    // the first result is kept and the second is freed here.
    bool wanted = m_decoding.erase(path) > 0;
    if (!wanted || !chunk) {
        if (chunk) Mix_FreeChunk(chunk);
        std::erase_if(m_waiting, [&](const WaitingPlay& w) { return w.path == path; });
        return;
    }
    m_chunks[path].reset(chunk);
    std::vector<WaitingPlay> ready;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->path != path) { ++it; continue; }
        ready.push_back(*it);
        it = m_waiting.erase(it);
    }
    for (const WaitingPlay& w : ready) startChannel(w, chunk);
}

// Caller holds m_mutex.
void MixerAudioBackend::requestDecode(const std::string& fullPath) {
    // A file already decoded or on its way is not queued again, so ten plays of a new file cost
    // one decode.
    if (m_chunks.count(fullPath) || m_decoding.count(fullPath)) return;
    m_decoding.insert(fullPath);
    m_toDecode.push_back(fullPath);
    m_wake.notify_one();
}

// Caller holds m_mutex.
bool MixerAudioBackend::startChannel(const WaitingPlay& play, Mix_Chunk* chunk) {
    int channel = Mix_PlayChannel(-1, chunk, play.loop ? -1 : 0);
    if (channel < 0) {
        log("audio: effect %s could not be played: %s", play.path.c_str(), Mix_GetError());
        return false;
    }
    if (channel >= static_cast<int>(m_channelIds.size())) m_channelIds.resize(channel + 1, 0);
    // Replaces the id of a finished effect that had this channel. Ids are not cleared when a sound
    // ends, so isEffectPlaying() also has to ask Mix_Playing.
    m_channelIds[channel] = play.id;
    // A channel keeps the volume and panning of its last use, so both are set for each play.
    Mix_Volume(channel, mixVolume(play.volume));
    setPan(channel, play.pan);
    return true;
}

// An effect not decoded yet is decoded on the audio thread and starts when it is ready (a few
// milliseconds late the first time): the frame never waits for an MP3 to decode.
bool MixerAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float, float pan, float volume) {
    WaitingPlay play{id, fullPath, loop, pan, volume};
    // Held from the lookup to the queueing; otherwise the decoder could finish the file in between
    // and leave this play waiting.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(fullPath);
    if (it != m_chunks.end()) return startChannel(play, it->second.get());
    if (!m_decoding.count(fullPath) && !looksLikeSound(fullPath)) {
        log("audio: effect %s could not be read: not a sound file", fullPath.c_str());
        return false;
    }
    requestDecode(fullPath);
    m_waiting.push_back(play);
    // True means accepted, not heard: if the decode fails later, decoded() drops the play and only
    // the log tells.
    return true;
}

int MixerAudioBackend::channelOf(int id) const {
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    // Id 0 marks an unused channel, so it must not match one.
    return id != 0 && it != m_channelIds.end() ? static_cast<int>(it - m_channelIds.begin()) : -1;
}

// The pointer leads into m_waiting: use it only while holding m_mutex and before the container
// changes.
MixerAudioBackend::WaitingPlay* MixerAudioBackend::waitingPlay(int id) {
    auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [id](const WaitingPlay& w) { return w.id == id; });
    return it == m_waiting.end() ? nullptr : &*it;
}

void MixerAudioBackend::stopEffect(int id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An effect stopped before its file is decoded must leave the queue too, or it would start
    // afterwards.
    std::erase_if(m_waiting, [id](const WaitingPlay& w) { return w.id == id; });
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelIds[channel] = 0;
}

void MixerAudioBackend::setEffectVolume(int id, float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (WaitingPlay* waiting = waitingPlay(id)) waiting->volume = volume;
    int channel = channelOf(id);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool MixerAudioBackend::isEffectPlaying(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::any_of(m_waiting.begin(), m_waiting.end(), [id](const WaitingPlay& w) { return w.id == id; })) return true;
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool MixerAudioBackend::preloadEffect(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_chunks.count(fullPath) && !m_decoding.count(fullPath) && !looksLikeSound(fullPath)) {
        log("audio: effect %s could not be read: not a sound file", fullPath.c_str());
        return false;
    }
    requestDecode(fullPath);
    return true;
}

void MixerAudioBackend::unloadEffect(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decoding.erase(fullPath);
    std::erase_if(m_waiting, [&](const WaitingPlay& w) { return w.path == fullPath; });
    auto it = m_chunks.find(fullPath);
    if (it == m_chunks.end()) return;
    // Channels using the chunk are halted before the erase below frees its buffer. Mix_GetChunk
    // also reports the last chunk of an idle channel, so stale ids are cleared as well.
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

// No record is kept of earlier pauses, so music paused through pauseMusic() resumes here as well.
void MixerAudioBackend::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
