/*
 * Counts the frames in each block it is handed and discards the samples.
 */
#include "platform/sound/null_backend.h"

#include "platform/sound/format.h"

namespace sound {

void NullBackend::Write(std::span<const float> interleaved) { frames_written_ += interleaved.size() / kChannels; }

}  // namespace sound
