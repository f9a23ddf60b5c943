#pragma once
// The game's audio front: the button click, the menu background music and one music track per
// story, played through the sound kit under the three volumes stored in the profile. A persistent
// single instance, so the background music and every id and handle survive scene changes.
//
//   if (AudioClipFiles::instance) AudioClipFiles::instance->PlayUIButtonSound();
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/field_codecs.h"
#include "platform/sound/audio_handle.h"
#include "platform/sound/clip.h"
#include "profile/single_instance.h"

namespace sound {
class SoundKit;
}

namespace engine {
// Handles are made by the kit at run time: scene data cannot set one, automation reads them.
template <>
struct Codec<sound::AudioHandle> {
  static std::string Kind() { return "audio handle"; }
  static void Read(const Json&, sound::AudioHandle&, ReadContext& ctx) {
    ctx.Error("an audio handle is set at run time, not in scene data");
  }
  static void Write(const sound::AudioHandle& v, Json& out) {
    json_value::SetEmptyObject(out);
    json_value::SetInteger(json_value::Member(out, "id"), v.id());
    json_value::SetBool(json_value::Member(out, "playing"), v.playing());
  }
};
}  // namespace engine

class AudioClipFiles : public PersistentSingleInstance<AudioClipFiles> {
  REFLECTED_TYPE(AudioClipFiles)
 public:
  // --- Clips, named in scene data (files under content/audio)
  REFLECTED_FIELD(engine::ClipName, uiButtonClickAudioClip);
  REFLECTED_FIELD(engine::ClipName, backgroundMusicAudioClip);  // also heard on the splash and loading screens
  REFLECTED_FIELD(std::vector<engine::ClipName>, storyMusicAudioClip);  // one per story, by story index

  // --- What the kit handed out; set when the front prepares
  REFLECTED_FIELD(std::int32_t, uiButtonSoundFileId) = 0;         // the last click played
  REFLECTED_FIELD(sound::AudioHandle, uiButtonSoundFileAudio);    // the preparation's click
  REFLECTED_FIELD(std::int32_t, bankgroundMusicFileId) = 0;       // the last background music started
  REFLECTED_FIELD(sound::AudioHandle, bankgroundMusicFileAudio);  // the preparation's track; the menu asks it whether music plays
  REFLECTED_FIELD(std::vector<std::int32_t>, storyMusicFileId);   // the last start of each story track
  REFLECTED_FIELD(std::vector<sound::AudioHandle>, storyMusicFileAudio);  // the preparation's start of each story track

  // Applies the stored GlobalSoundsVolume, GlobalUISoundsVolume and GlobalMusicVolume (fallback 1);
  // interface sounds also under their own InterfaceVolume (services/volume_levels.h).
  REFLECTED_METHOD(void, SettingGlobalSoundAndMusicVolume, ());
  // Cuts any interface sound still playing, then plays the click at full volume.
  REFLECTED_METHOD(void, PlayUIButtonSound, ());
  // Stops all music and starts the background music at full volume, looping, kept across scenes.
  REFLECTED_METHOD(void, PlayBackgroundMusic, ());
  // Stops all music and starts the story's track at 0.3, looping, ended by the next scene change.
  // An index without a track writes one log line and plays nothing.
  REFLECTED_METHOD(void, PlayStoryMusic, (std::int32_t storyIndex));
  // Mutes music (global music volume 0).
  REFLECTED_METHOD(void, PauseAllMusic, ());
  // Unmutes music at the stored music volume (1.0 when none is stored).
  REFLECTED_METHOD(void, ResumeAllMusic, ());

 protected:
  // Loads the clips and plays each once at volume 0 to obtain the handles. Done in the creation
  // stage, so the front is ready before any first-frame stage of its scene asks it for music.
  void AfterRegistration() override;

 private:
  sound::SoundKit* Kit() const;
  sound::ClipRef LoadClip(const engine::ClipName& name) const;

  sound::ClipRef uiButtonClick_;
  sound::ClipRef backgroundMusic_;
  std::vector<sound::ClipRef> storyMusic_;  // parallel to storyMusicAudioClip
};
