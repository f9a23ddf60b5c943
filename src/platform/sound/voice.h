#pragma once
// One sound started on the kit, from its start until it ends.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/sound/clip.h"
#include "platform/sound/fade.h"
#include "platform/sound/sound_class.h"

namespace sound {

struct Voice {
  int id = 0;
  SoundClass kind = SoundClass::Sound;  // the bus it is mixed into
  ClipRef clip;
  float volume = 1.0f;  // the sound's own volume, before its class's global one
  float pan = 0.0f;     // -1 left .. 1 right; 0 is both sides at full
  std::shared_ptr<const std::string> source;  // the object path of whatever played it; none for the kit's own starts
  bool loop = false;
  bool persist = false;  // music only: survives a scene change
  double fade_out_seconds = 0.0;  // used when the sound is stopped

  std::size_t position = 0;  // next frame of the clip
  Fade fade;
  bool ended = false;
};

}  // namespace sound
