#pragma once
// The game's sound player: music, sound effects and interface sounds under three global
// volumes, with per-sound volume, looping and linear fades, mixed into an audio back end.
// One per application, reached through the engine's services; everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/audio_backend.h"
#include "platform/sound/audio_handle.h"
#include "platform/sound/clip.h"
#include "platform/sound/limiter.h"
#include "platform/sound/sound_class.h"

namespace sound {

struct VoiceTable;

// One music track as automation reports it.
struct MusicTrack {
  int id = 0;
  std::string clip;
  float volume = 0.0f;  // its own volume, before the global music volume
  bool loop = false;
  bool persist = false;
  bool fadingOut = false;  // stopped or replaced, still heard until its fade ends
  bool fadingIn = false;   // rising from silence to its volume
  std::size_t position = 0;    // the next frame of its clip to be mixed
  std::size_t clipFrames = 0;  // the clip's length: a loop wraps from here to frame 0
};

// Who plays a sound effect and where it sits: the source object's path (what automation and
// replays name it by) and its place between the speakers.
struct SoundSource {
  std::shared_ptr<const std::string> path;  // shared with the source, so a start copies nothing
  float pan = 0.0f;  // -1 left .. 1 right
};

// A sound as it started: what the driver lists of the sounds a player heard begin.
struct StartedSound {
  int id = 0;
  SoundClass bus = SoundClass::Sound;
  std::string clip;
  float volume = 0.0f;  // its own volume, before its class's global one
  float pan = 0.0f;
  std::string source;   // the object path that played it; empty for the kit's own starts
};

class SoundKit {
 public:
  // Without a back end the kit mixes into a NullBackend (headless).
  explicit SoundKit(std::unique_ptr<AudioBackend> backend = nullptr);
  ~SoundKit();
  SoundKit(const SoundKit&) = delete;
  SoundKit& operator=(const SoundKit&) = delete;

  // ---- Starting sounds. Each returns a fresh id (never reused); volumes are clamped to [0, 1],
  // ---- times are in seconds. A missing or empty clip still gets an id, which reads not playing.

  // Starts `clip` as music. Every music track already playing fades out over
  // `currentMusicfadeOutSeconds`; `fadeOutSeconds` is this track's own fade when it is stopped.
  int PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                float fadeOutSeconds, float currentMusicfadeOutSeconds);
  // A sound effect, on the sound-effects bus; it ends at the next scene change.
  int PlaySound(const ClipRef& clip, float volume, bool loop, const SoundSource& source = {});
  // An interface sound, played once; it is not cut by a scene change.
  int PlayUISound(const ClipRef& clip);
  int PlayUISound(const ClipRef& clip, float volume);

  AudioHandle GetAudio(int id) const;
  // Hears every sound that starts (a clip that is missing or empty starts none).
  void AddStartListener(std::function<void(const StartedSound&)> listener) { start_listeners_.push_back(std::move(listener)); }

  // ---- Stopping. Music fades out over each track's own fade-out time; effects and interface
  // ---- sounds stop at once.
  void Stop(int id);
  void StopAllMusic();
  void StopAllSounds();
  void StopAllUISounds();

  // ---- Global volumes, clamped to [0, 1]; they apply to every sound of the class from the next
  // ---- mixed block on.
  void SetGlobalMusicVolume(float volume);
  void SetGlobalSoundsVolume(float volume);
  void SetGlobalUISoundsVolume(float volume);
  float GlobalMusicVolume() const { return globals_.music; }
  float GlobalSoundsVolume() const { return globals_.sounds; }
  float GlobalUISoundsVolume() const { return globals_.ui; }

  // ---- Engine hooks.
  // A scene was replaced: music started without persist and every sound effect end at once.
  void OnSceneChange();
  // Called once per frame with the unscaled frame time; mixes the time that has passed into
  // the back end in whole blocks (the rest is carried to the next call).
  void Advance(double realSeconds);

  // ---- Read-outs.
  // Every music track still sounding, in start order.
  std::vector<MusicTrack> PlayingMusic() const;
  GlobalVolumes Volumes() const { return globals_; }
  std::uint64_t FramesMixed() const { return frames_mixed_; }
  AudioBackend& Backend() { return *backend_; }

 private:
  int Start(SoundClass kind, const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
            float fadeOutSeconds, const SoundSource& source = {});
  void StopClass(SoundClass kind);
  void MixOneBlock();

  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<VoiceTable> table_;
  GlobalVolumes globals_;
  int next_id_ = 1;
  double elapsed_seconds_ = 0.0;
  std::uint64_t frames_mixed_ = 0;
  std::vector<float> block_;
  Limiter master_;
  std::vector<std::function<void(const StartedSound&)>> start_listeners_;
};

}  // namespace sound
