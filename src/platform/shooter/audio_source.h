#pragma once
// A sound emitter on an object. The kits ask it to play their clips; an audio back end reads what
// was played. A disabled source (the level mutes them when the sound volume is 0) plays nothing.
#include <cstdint>

#include "platform/engine/behaviour.h"

namespace shooter {

class AudioSource : public engine::Behaviour {
 public:
  engine::ClipName clip;
  float volume = 1;

  // Plays `clip`.
  void Play() { PlayOneShot(clip); }
  // Plays another clip once through this source; ignored unless the source runs.
  void PlayOneShot(const engine::ClipName& other);

  std::int32_t playCount() const { return play_count_; }
  const engine::ClipName& lastPlayed() const { return last_played_; }

 private:
  std::int32_t play_count_ = 0;
  engine::ClipName last_played_;
};

}  // namespace shooter
