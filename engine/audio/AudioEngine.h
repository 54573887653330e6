// AudioEngine: one music track and overlapping sound effects with ids, for the whole process.
// Paths are found through the search paths. The first call opens the sound device (or
// openInBackground() does it on a worker thread at launch); when none opens, everything goes to
// the silent backend instead (one log line). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;
class SilentAudioBackend;

class AudioEngine {
public:
    /// Returned by playEffect when nothing was started. Real ids are 1, 2, 3, …
    static constexpr int kInvalidId = 0;

    /// Opens the device (SDL2_mixer) if no backend is in use yet. Any other call does it too.
    /// Waits for an opening started by openInBackground().
    static void init();
    /// Starts opening the device on a worker thread (probing a machine without sound can take
    /// 100 ms). Until it is open, requests go nowhere except the music, which starts once the
    /// device is there; nothing ever waits for it. `opener` replaces the real device (tests).
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    static void openInBackground(Opener opener = nullptr);
    /// Whether a background opening is still under way.
    static bool isOpening();
    /// Headless runs: SDL's dummy driver instead of probing real devices (no ALSA messages).
    /// The SDL_AUDIODRIVER variable still wins. Call before the device opens.
    static void preferDummyDriver();
    /// Switches to a fresh silent backend that records every request (tests read it back).
    /// Stops and forgets everything first. The backend lives until the next switch or end().
    static SilentAudioBackend* useSilentBackend();
    /// Uses `backend` from now on (after stopping and forgetting everything).
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
    /// Stops everything and closes the device; volumes go back to 1.
    static void end();

    /// Replaces the music with this file. A missing file logs and leaves no music playing.
    static void playBackgroundMusic(const std::string& path, bool loop);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    /// Requested and not stopped since.
    static bool isBackgroundMusicPlaying();
    /// 0 mutes, 1 is full; values outside are clamped. Kept across tracks.
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    /// Starts an effect; its loudness is gain × the effects volume. Pan −1 (left) … 1 (right).
    /// The id stays valid until stopEffect; kInvalidId (and one log line) when the file is
    /// missing or cannot be played. The real backend ignores pitch.
    static int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                          float gain = 1.0f);
    static void stopEffect(int id);
    static void stopAllEffects();
    static bool isEffectPlaying(int id);
    /// Decodes the file ahead of its first play. A missing file logs.
    static void preloadEffect(const std::string& path);
    static void unloadEffect(const std::string& path);
    /// Scales every effect, those already sounding included. 0–1, clamped.
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();

    /// Music and effects together (the app going to the background and back).
    static void pauseAll();
    static void resumeAll();
};

}  // namespace engine
