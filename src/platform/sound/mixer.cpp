#include "platform/sound/mixer.h"

#include <algorithm>

#include "platform/sound/format.h"
#include "platform/sound/pan.h"

namespace sound {
namespace {

// With kSum false the voice only moves on by the block, exactly as the sums would move it.
template <bool kSum>
void MixVoice(Voice& voice, float class_gain, std::span<float> out, std::size_t frames) {
  const std::size_t clip_frames = voice.clip ? voice.clip->FrameCount() : 0;
  if (clip_frames == 0) {
    voice.ended = true;
    return;
  }
  const float* samples = voice.clip->samples.data();
  const float gain = voice.volume * class_gain;
  [[maybe_unused]] const StereoGain side = PanGain(voice.pan);  // (only the sums need it)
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
    if (voice.fade.Steady()) {
      // Most of what plays is at a steady level: the rest of the block, up to the clip's end, at
      // one gain, in a loop the compiler can vectorise. The same sums as frame by frame.
      const std::size_t run = std::min(frames - i, clip_frames - voice.position);
      if constexpr (kSum) {
        const auto g = static_cast<float>(gain * voice.fade.Level());
        const float gl = g * side.left, gr = g * side.right;
        const float* in = samples + voice.position * 2;
        float* to = out.data() + i * 2;
        for (std::size_t k = 0; k < run; ++k) {
          to[2 * k] += in[2 * k] * gl;
          to[2 * k + 1] += in[2 * k + 1] * gr;
        }
      }
      voice.position += run;
      i += run - 1;
      continue;
    }
    if constexpr (kSum) {
      const auto g = static_cast<float>(gain * voice.fade.Level());
      out[i * 2] += samples[voice.position * 2] * (g * side.left);
      out[i * 2 + 1] += samples[voice.position * 2 + 1] * (g * side.right);
    }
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
    if (!voice.ended) MixVoice<true>(voice, globals.For(voice.kind), out, out.size() / kChannels);
  }
}

void AdvanceBlock(std::vector<Voice>& voices, std::size_t frames) {
  for (Voice& voice : voices) {
    if (!voice.ended) MixVoice<false>(voice, 0, {}, frames);
  }
}

}  // namespace sound
