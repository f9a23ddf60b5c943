#include "platform/shooter/audio_source.h"

#include "platform/engine/engine.h"
#include "platform/shooter/hearing.h"
#include "platform/shooter/player_rig.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"

namespace shooter {
namespace {
const auto kAudioSource = engine::Register<AudioSource>("AudioSource")
                              .Field("clip", &AudioSource::clip)
                              .Field("volume", &AudioSource::volume)
                              .Field("positional", &AudioSource::positional)
                              .Field("nearDistance", &AudioSource::nearDistance)
                              .Field("farDistance", &AudioSource::farDistance)
                              .Method("Play", &AudioSource::Play);
}  // namespace

void AudioSource::PlayOneShot(const engine::ClipName& other) {
  const engine::Vec3 here = object().WorldPosition();
  Emit(other, positional ? &here : nullptr);
}

void AudioSource::PlayAt(const engine::ClipName& other, const engine::Vec3& at) { Emit(other, &at); }

void AudioSource::Emit(const engine::ClipName& other, const engine::Vec3* at) {
  if (!IsRunning() || other.name.empty()) return;
  ++play_count_;
  last_played_ = other;
  auto* kit = engine().services().Get<sound::SoundKit>();
  auto* library = engine().services().Get<sound::ClipLibrary>();
  if (!kit || !library) return;  // an engine without sound (a test's own scene)
  const sound::ClipResult loaded = library->Load(other.name);
  if (!loaded.ok()) {
    if (missing_.insert(other.name).second)
      engine().Log("AudioSource " + engine::ObjectPathOf(&object()) + ": " + loaded.error);
    return;
  }
  Hearing heard;
  // With no player in the scene there is nobody to place the sound against: it plays centred.
  if (at)
    if (const auto rig = PlayerRig::Find(engine()))
      heard = HearFrom(rig->root->WorldPosition(), rig->Yaw(), *at, nearDistance, farDistance);
  if (!(heard.gain > 0)) return;
  kit->PlaySound(loaded.clip, volume * heard.gain, false, {engine::ObjectPathOf(&object()), heard.pan});
}

}  // namespace shooter
