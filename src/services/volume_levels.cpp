/*
 * Converts between the stored volume keys and the levels heard. Reading clamps every value, so an
 * out-of-range preference cannot reach the sound kit through these levels; storing clamps too,
 * then updates the matching on/off switch.
 */
#include "services/volume_levels.h"

#include "platform/prefs/pref_store.h"
#include "platform/sound/sound_kit.h"
#include "profile/static_key.h"

namespace {

constexpr float kFull = 1.0f;

float ClampedLevel(float value) {
  if (!(value > 0)) return 0;  // negative, zero and not a number
  return value < kFull ? value : kFull;
}

// Reads the levels back from the preferences, so callers must write their new level first.
void StoreSoundSwitch(prefs::PrefStore& prefs) {
  const VolumeLevels heard = StoredVolumeLevels(prefs);
  prefs.SetInt(StaticKey::SoundOnOff, heard.effects > 0 || heard.ui > 0 ? 1 : 0);
}

}  // namespace

VolumeLevels StoredVolumeLevels(const prefs::PrefStore& prefs) {
  VolumeLevels levels;
  levels.music = ClampedLevel(prefs.GetFloat(StaticKey::GlobalMusicVolume, kFull));
  levels.effects = ClampedLevel(prefs.GetFloat(StaticKey::GlobalSoundsVolume, kFull));
  // Either factor at 0 silences interface sounds: 1 times 0.4 is heard as 0.4, while 0 times 0.4
  // is silent whatever the slider says.
  levels.ui = ClampedLevel(prefs.GetFloat(StaticKey::GlobalUISoundsVolume, kFull)) *
              ClampedLevel(prefs.GetFloat(StaticKey::InterfaceVolume, kFull));
  return levels;
}

void ApplyVolumeLevels(sound::SoundKit& kit, const VolumeLevels& levels) {
  kit.SetGlobalSoundsVolume(levels.effects);
  kit.SetGlobalUISoundsVolume(levels.ui);
  kit.SetGlobalMusicVolume(levels.music);
}

void StoreMusicLevel(prefs::PrefStore& prefs, float level) {
  level = ClampedLevel(level);
  prefs.SetFloat(StaticKey::GlobalMusicVolume, level);
  prefs.SetInt(StaticKey::MusicOnOff, level > 0 ? 1 : 0);
}

void StoreEffectsLevel(prefs::PrefStore& prefs, float level) {
  prefs.SetFloat(StaticKey::GlobalSoundsVolume, ClampedLevel(level));
  StoreSoundSwitch(prefs);
}

void StoreInterfaceLevel(prefs::PrefStore& prefs, float level) {
  level = ClampedLevel(level);
  prefs.SetFloat(StaticKey::InterfaceVolume, level);
  // A level of 0 leaves the mute key as it was; only an audible level lifts it.
  if (level > 0) prefs.SetFloat(StaticKey::GlobalUISoundsVolume, kFull);
  StoreSoundSwitch(prefs);
}
