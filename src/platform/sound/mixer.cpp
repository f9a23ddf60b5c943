#include "platform/sound/mixer.h"

#include <algorithm>

#include "platform/sound/format.h"

namespace sound {
namespace {

void MixVoice(Voice& voice, float class_gain, std::span<float> out) {
  const std::size_t clip_frames = voice.clip ? voice.clip->FrameCount() : 0;
  if (clip_frames == 0) {
    voice.ended = true;
    return;
  }
  const float* samples = voice.clip->samples.data();
  const float gain = voice.volume * class_gain;
  const std::size_t frames = out.size() / kChannels;
  for (std::size_t i = 0; i < frames; ++i) {
    if (voice.fade.Silenced()) {
      voice.ended = true;
      return;
    }
    if (voice.position >= clip_frames) {
      if (!voice.loop) {
        voice.ended = true;
        return;
      }
      voice.position = 0;
    }
    const auto g = static_cast<float>(gain * voice.fade.Level());
    out[i * 2] += samples[voice.position * 2] * g;
    out[i * 2 + 1] += samples[voice.position * 2 + 1] * g;
    voice.fade.Step();
    ++voice.position;
  }
  // A one-shot that ran out exactly at the block's end is over now, not a block later.
  if ((voice.position >= clip_frames && !voice.loop) || voice.fade.Silenced()) voice.ended = true;
}

}  // namespace

void MixBlock(std::vector<Voice>& voices, const GlobalVolumes& globals, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& voice : voices) {
    if (!voice.ended) MixVoice(voice, globals.For(voice.kind), out);
  }
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace sound
