#pragma once
// The sounds currently playing, in start order. Shared so handles can ask about an id without
// holding the kit itself.
#include <vector>

#include "platform/sound/voice.h"

namespace sound {

struct VoiceTable {
  std::vector<Voice> voices;

  bool IsPlaying(int id) const;
  Voice* Find(int id);
  // Drops every voice marked ended.
  void RemoveEnded();
};

}  // namespace sound
