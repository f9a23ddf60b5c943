/*
 * Looks up and prunes voices by a linear scan of the shared list; erasing keeps the remaining
 * voices in start order.
 */
#include "platform/sound/voice_table.h"

#include <algorithm>

namespace sound {

bool VoiceTable::IsPlaying(int id) const {
  return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id && !v.ended; });
}

// Unlike IsPlaying, this also finds a voice marked ended but not yet removed. The pointer goes
// into the vector, so adding or removing voices can invalidate it.
Voice* VoiceTable::Find(int id) {
  auto found = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
  return found == voices.end() ? nullptr : &*found;
}

void VoiceTable::RemoveEnded() {
  std::erase_if(voices, [](const Voice& v) { return v.ended; });
}

}  // namespace sound
