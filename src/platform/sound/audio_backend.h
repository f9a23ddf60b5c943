#pragma once
// Where mixed audio goes: a device, a file, or nowhere. The kit hands over one block at a time.
#include <span>

namespace sound {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // One block of interleaved stereo frames at kSampleRate, each sample already within [-1, 1].
  virtual void Write(std::span<const float> interleaved) = 0;
  // False when the blocks go nowhere: the kit then moves its voices on without summing them.
  virtual bool Heard() const { return true; }
};

}  // namespace sound
