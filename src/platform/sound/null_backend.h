#pragma once
// The headless default: the mix runs and is counted, and nobody hears it.
#include <cstdint>

#include "platform/sound/audio_backend.h"

namespace sound {

class NullBackend final : public AudioBackend {
 public:
  void Write(std::span<const float> interleaved) override;

  std::uint64_t FramesWritten() const { return frames_written_; }

 private:
  std::uint64_t frames_written_ = 0;
};

}  // namespace sound
