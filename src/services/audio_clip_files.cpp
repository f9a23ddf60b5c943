/*
 * Loads the named button, background and story clips and plays them through the sound kit.
 * Creation gives each story one slot in the clip, id and handle lists, in the same order, so a
 * single story index serves all three. Starting a track stops the other music first and stores the
 * new id, while pausing and resuming only move the global music level. Without a sound kit,
 * requests to play do nothing.
 */
#include "services/audio_clip_files.h"

#include <string>

#include "platform/prefs/pref_store.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"
#include "services/volume_levels.h"

namespace {
constexpr float kFullVolume = 1.0f;
constexpr float kStoryMusicVolume = 0.3f;
constexpr float kFadeSeconds = 1.0f;  // every fade-in, fade-out and current-music fade-out here
}  // namespace

sound::SoundKit* AudioClipFiles::Kit() const { return engine().services().Get<sound::SoundKit>(); }

sound::ClipRef AudioClipFiles::LoadClip(const engine::ClipName& name) const {
  auto* library = engine().services().Get<sound::ClipLibrary>();
  if (!library) {
    engine().Log("AudioClipFiles: no clip library to load \"" + name.name + "\" from");
    return nullptr;
  }
  sound::ClipResult result = library->Load(name.name);
  // A failed load is logged and does not stop the remaining clips from loading.
  if (!result.ok()) engine().Log("AudioClipFiles: clip \"" + name.name + "\" not loaded: " + result.error);
  return result.clip;
}

void AudioClipFiles::AfterRegistration() {
  uiButtonClick_ = LoadClip(uiButtonClickAudioClip);
  backgroundMusic_ = LoadClip(backgroundMusicAudioClip);
  storyMusic_.clear();
  // A clip that fails still takes its slot, so later stories keep their index: if the second of
  // three fails, the third is still found at 2.
  for (const engine::ClipName& name : storyMusicAudioClip) storyMusic_.push_back(LoadClip(name));

  // The stored levels reach the kit before the first clip is played.
  SettingGlobalSoundAndMusicVolume();
  // Sized before the kit is tested, so without one the lists still have an entry per story,
  // holding id 0 and an empty handle.
  storyMusicFileId.assign(storyMusicAudioClip.size(), 0);
  storyMusicFileAudio.assign(storyMusicAudioClip.size(), sound::AudioHandle());
  sound::SoundKit* kit = Kit();
  if (!kit) return;

  // Everything is played once unheard, so the handles exist from the start.
  uiButtonSoundFileId = kit->PlayUISound(uiButtonClick_, 0.0f);
  uiButtonSoundFileAudio = kit->GetAudio(uiButtonSoundFileId);
  bankgroundMusicFileId = kit->PlayMusic(backgroundMusic_, 0.0f, true, true, kFadeSeconds, kFadeSeconds, kFadeSeconds);
  bankgroundMusicFileAudio = kit->GetAudio(bankgroundMusicFileId);
  for (std::size_t i = 0; i < storyMusic_.size(); ++i) {
    storyMusicFileId[i] = kit->PlayMusic(storyMusic_[i], 0.0f, true, false, 0.0f, kFadeSeconds, kFadeSeconds);
    storyMusicFileAudio[i] = kit->GetAudio(storyMusicFileId[i]);
  }
}

void AudioClipFiles::SettingGlobalSoundAndMusicVolume() {
  if (sound::SoundKit* kit = Kit()) ApplyVolumeLevels(*kit, StoredVolumeLevels(engine().Prefs()));
}

void AudioClipFiles::PlayUIButtonSound() {
  sound::SoundKit* kit = Kit();
  if (!kit) return;
  // Quick presses restart the click instead of piling up; other interface sounds are cut off too.
  kit->StopAllUISounds();
  uiButtonSoundFileId = kit->PlayUISound(uiButtonClick_);
}

void AudioClipFiles::PlayBackgroundMusic() {
  sound::SoundKit* kit = Kit();
  if (!kit) return;
  kit->StopAllMusic();
  bankgroundMusicFileId =
      kit->PlayMusic(backgroundMusic_, kFullVolume, true, true, kFadeSeconds, kFadeSeconds, kFadeSeconds);
}

// With three tracks, 2 is the last index accepted and 3 is logged and refused. Before creation has
// filled the lists, every index is refused.
void AudioClipFiles::PlayStoryMusic(std::int32_t storyIndex) {
  // The stored story index comes from the profile; one without a track must not reach past the list.
  if (storyIndex < 0 || static_cast<std::size_t>(storyIndex) >= storyMusic_.size() ||
      static_cast<std::size_t>(storyIndex) >= storyMusicFileId.size()) {
    engine().Log("AudioClipFiles: no story music for story " + std::to_string(storyIndex));
    return;
  }
  sound::SoundKit* kit = Kit();
  if (!kit) return;
  const auto index = static_cast<std::size_t>(storyIndex);
  // Comes after the index check, so a refused story leaves the current music playing.
  kit->StopAllMusic();
  storyMusicFileId[index] =
      kit->PlayMusic(storyMusic_[index], kStoryMusicVolume, true, false, kFadeSeconds, kFadeSeconds, kFadeSeconds);
}

void AudioClipFiles::PauseAllMusic() {
  // No track is stopped and the stored setting is not written, which is why ResumeAllMusic can
  // read the level back from the profile.
  if (sound::SoundKit* kit = Kit()) kit->SetGlobalMusicVolume(0.0f);
}

void AudioClipFiles::ResumeAllMusic() {
  // Back to the player's own setting: music switched off stays off after a pause.
  if (sound::SoundKit* kit = Kit()) kit->SetGlobalMusicVolume(StoredVolumeLevels(engine().Prefs()).music);
}

namespace {
const auto kAudioClipFiles = engine::Register<AudioClipFiles>("AudioClipFiles");
}  // namespace
