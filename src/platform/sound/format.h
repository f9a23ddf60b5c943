#pragma once
// The one output format of the sound kit: everything is mixed as float stereo at this rate.
#include <cstddef>

namespace sound {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
// Frames per mixed block. Start, stop and volume changes take effect at a block boundary,
// so this is also the timing grain of the kit (about 5 ms).
inline constexpr std::size_t kBlockFrames = 256;

}  // namespace sound
