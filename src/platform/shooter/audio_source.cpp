#include "platform/shooter/audio_source.h"

#include "platform/engine/engine.h"
#include "platform/shooter/hearing.h"
#include "platform/shooter/player_rig.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"

namespace shooter {
namespace {
const auto kAudioSource = engine::Register<AudioSource>("AudioSource");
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
    if (const auto rig = rig_.Find(engine()))
      heard = HearFrom(rig->root->WorldPosition(), rig->Yaw(), *at, nearDistance, farDistance);
  if (!(heard.gain > 0)) return;
  // Named afresh each time (the object may have moved or been renamed), shared while unchanged:
  // shots are played every frame, and a play allocates nothing.
  engine::WriteObjectPath(&object(), path_written_);
  if (!path_ || *path_ != path_written_) path_ = std::make_shared<const std::string>(path_written_);
  kit->PlaySound(loaded.clip, volume * heard.gain, false, {path_, heard.pan});
}

}  // namespace shooter
