#pragma once
// The headless default: nobody hears the mix, so the voices only move on (their places, fades
// and ends as a real mix leaves them) and the blocks are counted.
#include <cstdint>

#include "platform/sound/audio_backend.h"

namespace sound {

class NullBackend final : public AudioBackend {
 public:
  void Write(std::span<const float> interleaved) override;
  bool Heard() const override { return false; }

  std::uint64_t FramesWritten() const { return frames_written_; }

 private:
  std::uint64_t frames_written_ = 0;
};

}  // namespace sound
