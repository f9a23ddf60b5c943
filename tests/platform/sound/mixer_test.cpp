// A block nobody hears moves the voices on exactly as a mixed one does.
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include "sound_test_support.h"

namespace sound {
namespace {

using namespace sound::testing;

Voice VoiceOf(int id, ClipRef clip, bool loop, Fade fade) {
  Voice v;
  v.id = id;
  v.clip = std::move(clip);
  v.loop = loop;
  v.fade = fade;
  return v;
}

TEST(Mixer, AdvancingWithoutSumsLeavesEveryVoiceAsMixingDoes) {
  Fade falling;
  falling.Out(0.004);  // silent a little way into the second block
  Fade rising_then_falling = Fade::In(0.01);
  std::vector<Voice> voices = {
      VoiceOf(1, ConstantClip("short", 0.2f, 0.002), false, {}),            // ends inside the first block
      VoiceOf(2, ConstantClip("block", 0.2f, 256.0 / kSampleRate), false, {}),  // ends exactly at a block's end
      VoiceOf(3, ConstantClip("loop", 0.1f, 0.003), true, {}),              // wraps over and over
      VoiceOf(4, ConstantClip("long", 0.1f, 1.0), true, falling),
      VoiceOf(5, ConstantClip("rise", 0.1f, 1.0), false, rising_then_falling),
      VoiceOf(6, nullptr, false, {}),                                      // no clip: over at once
  };
  std::vector<Voice> mixed = voices, advanced = voices;
  std::vector<float> block(kBlockFrames * kChannels);
  for (int b = 0; b < 40; ++b) {
    if (b == 3) {
      mixed[4].fade.Out(0.005);
      advanced[4].fade.Out(0.005);
    }
    MixBlock(mixed, GlobalVolumes{}, block);
    AdvanceBlock(advanced, kBlockFrames);
    for (std::size_t i = 0; i < voices.size(); ++i) {
      SCOPED_TRACE("block " + std::to_string(b) + ", voice " + std::to_string(voices[i].id));
      ASSERT_EQ(advanced[i].position, mixed[i].position);
      ASSERT_EQ(advanced[i].ended, mixed[i].ended);
      ASSERT_EQ(advanced[i].fade.Level(), mixed[i].fade.Level());
    }
  }
  EXPECT_TRUE(mixed[0].ended && mixed[1].ended && mixed[3].ended && mixed[4].ended && mixed[5].ended);
  EXPECT_FALSE(mixed[2].ended);  // the loop plays on
}

}  // namespace
}  // namespace sound
