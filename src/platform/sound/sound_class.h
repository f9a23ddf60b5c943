#pragma once
// The three kinds of sound, each under its own global volume.
namespace sound {

enum class SoundClass { Music, Sound, UI };

struct GlobalVolumes {
  float music = 1.0f;
  float sounds = 1.0f;  // sound effects
  float ui = 1.0f;

  float For(SoundClass kind) const {
    switch (kind) {
      case SoundClass::Music: return music;
      case SoundClass::Sound: return sounds;
      case SoundClass::UI: return ui;
    }
    return 0.0f;
  }
};

}  // namespace sound
