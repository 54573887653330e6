/*
 * Holds the process-wide audio state and passes requests on to the current backend. Calls that
 * need a backend go through backend(), which first swaps in a device whose background opening has
 * finished, or opens one if there is none. Until that swap a silent backend takes the requests,
 * while the recorded music path, loop flag, pause flag and volume let adoptOpened() repeat the
 * music on the real device. Effects are tracked by id with their own gain, so the overall volume
 * can be reapplied later. end() replaces the whole state with a fresh one.
 */
#include "audio/AudioEngine.h"

#include <SDL.h>

#include <chrono>
#include <future>
#include <map>
#include <set>
#include <vector>

#include "audio/MixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "core/FileUtils.h"
#include "core/Log.h"

namespace engine {

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    /// The device being opened on a worker; `backend` is a silent stand-in meanwhile.
    std::future<std::unique_ptr<AudioBackend>> opening;
    float musicVolume = 1;
    float effectsVolume = 1;
    bool musicPlaying = false;
    /// The music asked for, replayed on the device once a background opening ends.
    std::string musicPath;
    bool musicLoop = false;
    bool musicPaused = false;
    int nextId = 1;
    /// Gain of each effect started and not yet stopped (or found finished).
    std::map<int, float> gains;
    /// Ids of the effects each file started, for unloading.
    std::map<std::string, std::set<int>> idsByPath;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// Touches nothing in AudioState, so it can run on the worker thread as well as directly from
// init(). A null result means no device, and the callers put a silent backend in its place.
std::unique_ptr<AudioBackend> openDevice() {
    std::string error;
    std::unique_ptr<AudioBackend> device = MixerAudioBackend::open(error);
    if (!device) log("audio: no sound device (%s); playing silently", error.c_str());
    return device;
}

// Takes over the device a background opening made, and starts the music asked for meanwhile.
void adoptOpened() {
    AudioState& s = state();
    // get() waits if the worker is still busy and leaves the future invalid, so an opening is
    // adopted just once.
    std::unique_ptr<AudioBackend> device = s.opening.get();
    if (!device) device = std::make_unique<SilentAudioBackend>();
    s.backend = std::move(device);
    // Effects started on the stand-in never sounded; their ids are simply not playing.
    s.backend->setMusicVolume(s.musicVolume);
    if (s.musicPlaying) {
        s.musicPlaying = s.backend->playMusic(s.musicPath, s.musicLoop);
        // The device starts the track from its beginning, so a pause requested during the opening
        // has to be applied again.
        if (s.musicPlaying && s.musicPaused) s.backend->pauseMusic();
    }
}

// The zero wait only polls the worker, so a slow opening does not hold up the caller. The returned
// reference may dangle after a later call to backend() that adopts a device.
AudioBackend& backend() {
    AudioState& s = state();
    if (s.opening.valid() && s.opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) adoptOpened();
    if (!s.backend) AudioEngine::init();
    return *s.backend;
}

// 0–1; NaN reads as 0.
float unit(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }
// NaN fails both comparisons with -1 and ends up as 0, the centre.
float signedUnit(float v) { return v >= -1 ? (v <= 1 ? v : 1) : (v < -1 ? -1 : 0); }

std::string locate(const std::string& path) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) log("audio: sound file not found: %s", path.c_str());
    return full;
}

// Forgets effects that ended by themselves, so the tables stay as small as what sounds.
void pruneFinished() {
    // Uses s.backend directly, so callers must have gone through backend() first. Calling
    // backend() here could adopt a device and destroy the one the caller still refers to.
    AudioState& s = state();
    // Collected first, because erasing from the map inside the loop would invalidate its iterator.
    std::vector<int> finished;
    for (const auto& [id, gain] : s.gains)
        if (!s.backend->isEffectPlaying(id)) finished.push_back(id);
    for (int id : finished) s.gains.erase(id);
    for (auto& [path, ids] : s.idsByPath)
        std::erase_if(ids, [&s](int id) { return !s.gains.count(id); });
}
}  // namespace

void AudioEngine::init() {
    AudioState& s = state();
    if (s.opening.valid()) {
        adoptOpened();
        return;
    }
    if (s.backend) return;
    s.backend = openDevice();
    if (!s.backend) s.backend = std::make_unique<SilentAudioBackend>();
    s.backend->setMusicVolume(s.musicVolume);
}

void AudioEngine::openInBackground(Opener opener) {
    AudioState& s = state();
    if (s.backend || s.opening.valid()) return;
    if (!opener) opener = openDevice;
    // The async policy matters: a deferred task would never report ready to the poll in backend(),
    // so the device would not be adopted there.
    s.opening = std::async(std::launch::async, std::move(opener));
    // A backend that is present also keeps backend() from calling init(), which would wait for the
    // worker.
    s.backend = std::make_unique<SilentAudioBackend>();
}

// The future stays valid until adoptOpened() or end() takes its result.
bool AudioEngine::isOpening() { return state().opening.valid(); }

void AudioEngine::preferDummyDriver() { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_NORMAL); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Must come before the assignment, since end() resets the whole state and would throw the new
    // backend away.
    end();  // also waits for a background opening
    state().backend = std::move(backend);
}

SilentAudioBackend* AudioEngine::useSilentBackend() {
    auto silent = std::make_unique<SilentAudioBackend>();
    // Taken before the move; the state owns the object, so the caller must not delete it.
    SilentAudioBackend* raw = silent.get();
    setBackend(std::move(silent));
    return raw;
}

AudioBackend* AudioEngine::getBackend() { return &backend(); }

void AudioEngine::end() {
    AudioState& s = state();
    // A device still opening is closed right away (its result is dropped here).
    if (s.opening.valid()) s.opening.get();
    if (s.backend) {
        for (const auto& [id, gain] : s.gains) s.backend->stopEffect(id);
        if (s.musicPlaying) s.backend->stopMusic();
    }
    // Also restarts the ids at 1, so an id kept from before may later name a different effect.
    s = AudioState();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioBackend& b = backend();
    std::string full = locate(path);
    if (full.empty()) {
        stopBackgroundMusic();
        return;
    }
    AudioState& s = state();
    s.musicPath = full;
    s.musicLoop = loop;
    s.musicPaused = false;
    // If the backend refuses the file, the music counts as not playing and adoptOpened() will not
    // try it again.
    s.musicPlaying = b.playMusic(full, loop);
}

void AudioEngine::stopBackgroundMusic() {
    AudioBackend& b = backend();
    if (!state().musicPlaying) return;
    state().musicPlaying = false;
    b.stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    backend().pauseMusic();
    state().musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    backend().resumeMusic();
    state().musicPaused = false;
}
bool AudioEngine::isBackgroundMusicPlaying() { return state().musicPlaying; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioBackend& b = backend();
    // The clamped value is kept because adoptOpened() must pass it to the new device.
    state().musicVolume = unit(volume);
    b.setMusicVolume(state().musicVolume);
}

float AudioEngine::getBackgroundMusicVolume() { return state().musicVolume; }

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioBackend& b = backend();
    std::string full = locate(path);
    if (full.empty()) return kInvalidId;
    AudioState& s = state();
    pruneFinished();
    // The id is used up even if the backend then refuses the effect, so ids can have gaps.
    int id = s.nextId++;
    gain = unit(gain);
    if (!b.playEffect(id, full, loop, pitch, signedUnit(pan), gain * s.effectsVolume)) return kInvalidId;
    // The gain is stored without the overall volume. A gain of 0.5 at volume 0.4 plays at 0.2, and
    // raising the volume to 1 later brings it to 0.5.
    s.gains[id] = gain;
    s.idsByPath[full].insert(id);
    return id;
}

void AudioEngine::stopEffect(int id) {
    AudioBackend& b = backend();
    // An id that is unknown or already stopped ends here without reaching the backend.
    if (!state().gains.erase(id)) return;
    b.stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    AudioBackend& b = backend();
    for (const auto& [id, gain] : state().gains) b.stopEffect(id);
    state().gains.clear();
    state().idsByPath.clear();
}

// The table is checked first, so an unknown id does not cause a device to be opened.
bool AudioEngine::isEffectPlaying(int id) { return state().gains.count(id) && backend().isEffectPlaying(id); }

void AudioEngine::preloadEffect(const std::string& path) {
    AudioBackend& b = backend();
    std::string full = locate(path);
    if (!full.empty()) b.preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    AudioBackend& b = backend();
    // Looked up without locate(), so unloading a missing file logs nothing.
    std::string full = path.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return;
    AudioState& s = state();
    // The backend stops what still plays from the file; its ids end here.
    for (int id : s.idsByPath[full]) s.gains.erase(id);
    s.idsByPath.erase(full);
    b.unloadEffect(full);
}

void AudioEngine::setEffectsVolume(float volume) {
    AudioBackend& b = backend();
    AudioState& s = state();
    s.effectsVolume = unit(volume);
    // Finished effects are dropped first, so the backend only gets volumes for ids that still
    // sound.
    pruneFinished();
    for (const auto& [id, gain] : s.gains) b.setEffectVolume(id, gain * s.effectsVolume);
}

float AudioEngine::getEffectsVolume() { return state().effectsVolume; }
void AudioEngine::pauseAll() {
    backend().pauseAll();
    state().musicPaused = true;
}

void AudioEngine::resumeAll() {
    backend().resumeAll();
    state().musicPaused = false;
}

}  // namespace engine
