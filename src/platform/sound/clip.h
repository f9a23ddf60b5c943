#pragma once
// A decoded sound: interleaved stereo float samples (left, right) at the kit's rate.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/format.h"

namespace sound {

struct Clip {
  std::string name;
  std::vector<float> samples;  // L0 R0 L1 R1 ... at kSampleRate

  std::size_t FrameCount() const { return samples.size() / kChannels; }
  double Seconds() const { return static_cast<double>(FrameCount()) / kSampleRate; }
};

// Clips are shared: a playing sound keeps its clip alive even if the owner lets it go.
using ClipRef = std::shared_ptr<const Clip>;

// A loaded clip or the reason it could not be loaded; exactly one of the two is set.
struct ClipResult {
  ClipRef clip;
  std::string error;

  bool ok() const { return clip != nullptr; }
};

}  // namespace sound
