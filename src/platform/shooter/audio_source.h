#pragma once
// A sound emitter on an object. The kits ask it to play their clips, and each play goes to the
// sound kit's effects bus at the source's volume, named by the source's object path. A source
// that is `positional` sits where its object is: the player hears it fade with distance and
// from its side. A disabled source (the level mutes the rig's when the sound volume is 0) plays
// nothing.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/shooter/player_rig.h"

namespace shooter {

class AudioSource : public engine::Behaviour {
  REFLECTED_TYPE(AudioSource)
 public:
  REFLECTED_FIELD(engine::ClipName, clip);
  REFLECTED_FIELD(float, volume) = 1;
  // --- where the player hears it from
  REFLECTED_FIELD(bool, positional) = false;  // false: as if at the player's ears (the rig's own sounds)
  REFLECTED_FIELD(float, nearDistance) = 3;   // full volume this close, in world units
  REFLECTED_FIELD(float, farDistance) = 60;   // not heard beyond

  // Plays `clip`.
  REFLECTED_METHOD(void, Play, ()) { PlayOneShot(clip); }
  // Plays another clip once through this source; ignored unless the source runs.
  void PlayOneShot(const engine::ClipName& other);
  // Plays a clip once as if from `at` (a blast where the grenade landed); ignored unless the
  // source runs.
  void PlayAt(const engine::ClipName& other, const engine::Vec3& at);

  std::int32_t playCount() const { return play_count_; }
  const engine::ClipName& lastPlayed() const { return last_played_; }

 private:
  void Emit(const engine::ClipName& other, const engine::Vec3* at);

  std::int32_t play_count_ = 0;
  engine::ClipName last_played_;
  RigFinder rig_;                          // whom the positional sounds are heard by
  std::string path_written_;               // this object's path, written each play
  std::shared_ptr<const std::string> path_;  // and shared with the voices while it stays the same
  std::set<std::string, std::less<>> missing_;  // clips that would not load, logged once each
};

}  // namespace shooter
