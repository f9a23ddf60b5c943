#include "platform/sound/sound_kit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/sound/format.h"
#include "platform/sound/mixer.h"
#include "platform/sound/null_backend.h"
#include "platform/sound/voice_table.h"

namespace sound {
namespace {

// Volumes come from the profile; a NaN would silence or poison the whole mix.
float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

}  // namespace

SoundKit::SoundKit(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      table_(std::make_shared<VoiceTable>()),
      block_(kBlockFrames * kChannels, 0.0f) {}

// Handles outlive the kit safely: the table they watch goes with it.
SoundKit::~SoundKit() = default;

int SoundKit::Start(SoundClass kind, const ClipRef& clip, float volume, bool loop, bool persist,
                    float fadeInSeconds, float fadeOutSeconds, const SoundSource& source) {
  const int id = next_id_;
  next_id_ = next_id_ == INT_MAX ? 1 : next_id_ + 1;
  if (!clip || clip->FrameCount() == 0) return id;
  Voice voice;
  voice.id = id;
  voice.kind = kind;
  voice.clip = clip;
  voice.volume = ClampVolume(volume);
  voice.pan = std::isfinite(source.pan) ? std::clamp(source.pan, -1.0f, 1.0f) : 0.0f;
  voice.source = source.path;
  voice.loop = loop;
  voice.persist = persist;
  voice.fade_out_seconds = fadeOutSeconds;
  voice.fade = Fade::In(fadeInSeconds);
  // Only a recording or the driver listens; an ordinary start still copies nothing.
  if (!start_listeners_.empty()) {
    const StartedSound started{id, kind, clip->name, voice.volume, voice.pan, voice.source ? *voice.source : std::string()};
    for (const auto& listener : start_listeners_) listener(started);
  }
  table_->voices.push_back(std::move(voice));
  return id;
}

int SoundKit::PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                        float fadeOutSeconds, float currentMusicfadeOutSeconds) {
  for (Voice& voice : table_->voices) {
    if (voice.kind == SoundClass::Music) voice.fade.Out(currentMusicfadeOutSeconds);
    if (voice.fade.Silenced()) voice.ended = true;
  }
  table_->RemoveEnded();
  return Start(SoundClass::Music, clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds);
}

int SoundKit::PlaySound(const ClipRef& clip, float volume, bool loop, const SoundSource& source) {
  return Start(SoundClass::Sound, clip, volume, loop, false, 0.0f, 0.0f, source);
}

int SoundKit::PlayUISound(const ClipRef& clip) { return PlayUISound(clip, 1.0f); }

int SoundKit::PlayUISound(const ClipRef& clip, float volume) {
  return Start(SoundClass::UI, clip, volume, false, false, 0.0f, 0.0f);
}

AudioHandle SoundKit::GetAudio(int id) const { return AudioHandle(id, table_); }

void SoundKit::Stop(int id) {
  if (Voice* voice = table_->Find(id)) {
    voice->fade.Out(voice->fade_out_seconds);
    if (voice->fade.Silenced()) voice->ended = true;
  }
  table_->RemoveEnded();
}

void SoundKit::StopClass(SoundClass kind) {
  for (Voice& voice : table_->voices) {
    if (voice.kind != kind) continue;
    voice.fade.Out(voice.fade_out_seconds);
    if (voice.fade.Silenced()) voice.ended = true;
  }
  table_->RemoveEnded();
}

void SoundKit::StopAllMusic() { StopClass(SoundClass::Music); }
void SoundKit::StopAllSounds() { StopClass(SoundClass::Sound); }
void SoundKit::StopAllUISounds() { StopClass(SoundClass::UI); }

void SoundKit::SetGlobalMusicVolume(float volume) { globals_.music = ClampVolume(volume); }
void SoundKit::SetGlobalSoundsVolume(float volume) { globals_.sounds = ClampVolume(volume); }
void SoundKit::SetGlobalUISoundsVolume(float volume) { globals_.ui = ClampVolume(volume); }

void SoundKit::OnSceneChange() {
  // Effects belong to the scene's objects, which are gone; a click that led here may finish.
  for (Voice& voice : table_->voices) {
    if ((voice.kind == SoundClass::Music && !voice.persist) || voice.kind == SoundClass::Sound) voice.ended = true;
  }
  table_->RemoveEnded();
}

void SoundKit::Advance(double realSeconds) {
  // A bad frame time must not stall the frame in an endless mix.
  if (!std::isfinite(realSeconds) || realSeconds <= 0.0) return;
  elapsed_seconds_ += realSeconds;
  // Counting from the total keeps rounding from drifting over a long run; the small slack lets
  // a frame time of exactly N blocks mix N blocks.
  const auto due = static_cast<std::uint64_t>(std::floor(elapsed_seconds_ * kSampleRate + 1e-6));
  while (due >= frames_mixed_ + kBlockFrames) MixOneBlock();
}

void SoundKit::MixOneBlock() {
  if (backend_->Heard()) {
    MixBlock(table_->voices, globals_, block_);
    master_.Process(block_);
  } else {
    AdvanceBlock(table_->voices, kBlockFrames);  // the block stays silent: nobody hears it
  }
  table_->RemoveEnded();
  backend_->Write(block_);
  frames_mixed_ += kBlockFrames;
}

std::vector<MusicTrack> SoundKit::PlayingMusic() const {
  std::vector<MusicTrack> tracks;
  for (const Voice& voice : table_->voices) {
    if (voice.kind != SoundClass::Music || voice.ended) continue;
    tracks.push_back(MusicTrack{voice.id, voice.clip->name, voice.volume, voice.loop, voice.persist,
                                voice.fade.FadingOut(), voice.fade.FadingIn(), voice.position,
                                voice.clip->FrameCount()});
  }
  return tracks;
}

}  // namespace sound
