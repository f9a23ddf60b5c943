// The device back end on SDL's dummy audio driver, which plays to nowhere at the device's pace.
#include "platform/sound/sdl_audio_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/sound/format.h"

namespace sound {
namespace {

TEST(SdlAudioBackend, KeepsTheQueueShortWhenTheMixRunsAhead) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto backend = SdlAudioBackend::Open(&error);
  ASSERT_NE(backend, nullptr) << error;
  const std::vector<float> block(kBlockFrames * kChannels, 0.25f);
  for (int i = 0; i < 200; ++i) backend->Write(block);  // about a second, at once
  EXPECT_GT(backend->QueuedSeconds(), 0.0);
  EXPECT_LE(backend->QueuedSeconds(), 0.25 + static_cast<double>(kBlockFrames) / kSampleRate);
}

}  // namespace
}  // namespace sound
