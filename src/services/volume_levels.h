#pragma once
// The player's three volumes as the settings screen shows and sets them, 0 silent to 1 full.
// Music and effects are the very keys the sound and music switches write (GlobalMusicVolume,
// GlobalSoundsVolume), so a switch and its slider never disagree: a slider at 0 reads as off and
// any other level as on. Interface sounds have a level of their own (InterfaceVolume) under the
// sound switch's mute (GlobalUISoundsVolume): what is heard is the two multiplied.
namespace prefs {
class PrefStore;
}
namespace sound {
class SoundKit;
}

struct VolumeLevels {
  float music = 1;
  float effects = 1;
  float ui = 1;
};

// What the stored keys make heard (fallback 1 for every absent key).
VolumeLevels StoredVolumeLevels(const prefs::PrefStore& prefs);
// The levels onto the sound kit's three global volumes.
void ApplyVolumeLevels(sound::SoundKit& kit, const VolumeLevels& levels);

// Each stores a level dragged on its slider (clamped to 0..1; not a number counts as 0) and the
// switch that goes with it: MusicOnOff for music, SoundOnOff (on while effects or interface
// sounds are heard) for the other two. A level for interface sounds lifts the sound switch's
// mute, so the level set is the level heard.
void StoreMusicLevel(prefs::PrefStore& prefs, float level);
void StoreEffectsLevel(prefs::PrefStore& prefs, float level);
void StoreInterfaceLevel(prefs::PrefStore& prefs, float level);
