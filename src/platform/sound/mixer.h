#pragma once
// Sums the voices into one block of output and moves each voice on by that block.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/sound/sound_class.h"
#include "platform/sound/voice.h"

namespace sound {

// `out` is interleaved stereo and its size sets the block length. Each voice is heard at
// its own volume x its class's global volume x its fade, each side by its pan. The sum is
// left as it is: the master bus's limiter keeps it under full scale.
// A voice that reaches the end of a one-shot clip or of its fade-out is marked ended.
void MixBlock(std::vector<Voice>& voices, const GlobalVolumes& globals, std::span<float> out);
// Moves every voice on by `frames` as MixBlock would, without summing anything: for a block
// nobody hears, the voices' places, fades and ends stay exactly as they would be.
void AdvanceBlock(std::vector<Voice>& voices, std::size_t frames);

}  // namespace sound
