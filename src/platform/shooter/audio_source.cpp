#include "platform/shooter/audio_source.h"

namespace shooter {
namespace {
const auto kAudioSource = engine::Register<AudioSource>("AudioSource")
                              .Field("clip", &AudioSource::clip)
                              .Field("volume", &AudioSource::volume)
                              .Method("Play", &AudioSource::Play);
}  // namespace

void AudioSource::PlayOneShot(const engine::ClipName& other) {
  if (!IsRunning() || other.name.empty()) return;
  ++play_count_;
  last_played_ = other;
}

}  // namespace shooter
