/*
 * Locks the voice table for the query, so an expired table reads as not playing.
 */
#include "platform/sound/audio_handle.h"

#include "platform/sound/voice_table.h"

namespace sound {

bool AudioHandle::playing() const {
  const auto table = table_.lock();
  return table && table->IsPlaying(id_);
}

}  // namespace sound
