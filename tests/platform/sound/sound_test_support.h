#pragma once
// Small synthetic clips and a back end that keeps what it is given, so tests can measure the mix.
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/audio_backend.h"
#include "platform/sound/clip.h"
#include "platform/sound/format.h"

namespace sound::testing {

// Appends every block to a buffer the test owns (the kit owns the back end itself).
class CaptureBackend final : public AudioBackend {
 public:
  explicit CaptureBackend(std::vector<float>* out) : out_(out) {}
  void Write(std::span<const float> interleaved) override { out_->insert(out_->end(), interleaved.begin(), interleaved.end()); }

 private:
  std::vector<float>* out_;
};

// A clip holding the same value in every sample: its heard level is the gain times `left`/`right`.
inline ClipRef ConstantClip(const std::string& name, float left, float right, double seconds) {
  auto clip = std::make_shared<Clip>();
  clip->name = name;
  const auto frames = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
  clip->samples.resize(frames * kChannels);
  for (std::size_t i = 0; i < frames; ++i) {
    clip->samples[i * 2] = left;
    clip->samples[i * 2 + 1] = right;
  }
  return clip;
}
inline ClipRef ConstantClip(const std::string& name, float level, double seconds) {
  return ConstantClip(name, level, level, seconds);
}

inline std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

// Mean of one channel over [first, first + count) frames of a captured mix.
inline double MeanLevel(const std::vector<float>& mix, std::size_t first, std::size_t count, int channel = 0) {
  double sum = 0.0;
  for (std::size_t i = first; i < first + count; ++i) sum += mix.at(i * kChannels + channel);
  return count ? sum / static_cast<double>(count) : 0.0;
}

inline float SampleAt(const std::vector<float>& mix, std::size_t frame, int channel = 0) {
  return mix.at(frame * kChannels + channel);
}

// Little-endian WAV bytes with every header field under the test's control.
struct WavFields {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 48000;
  std::uint16_t bits = 16;
  std::int64_t block_align = -1;  // -1: derived
  std::vector<std::uint8_t> data;
};

inline void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>((v >> s) & 0xFF));
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

inline std::vector<std::uint8_t> FmtChunk(const WavFields& s) {
  std::vector<std::uint8_t> b;
  const auto align = static_cast<std::uint16_t>(s.block_align >= 0 ? s.block_align : s.channels * (s.bits / 8));
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, s.format);
  PutU16(b, s.channels);
  PutU32(b, s.rate);
  PutU32(b, s.rate * align);
  PutU16(b, align);
  PutU16(b, s.bits);
  return b;
}

inline std::vector<std::uint8_t> DataChunk(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b;
  PutTag(b, "data");
  PutU32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline std::vector<std::uint8_t> RiffOf(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline std::vector<std::uint8_t> WavBytes(const WavFields& s) { return RiffOf({FmtChunk(s), DataChunk(s.data)}); }

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  for (auto v : samples) PutU16(b, static_cast<std::uint16_t>(v));
  return b;
}
inline std::vector<std::uint8_t> Float32(const std::vector<float>& samples) {
  std::vector<std::uint8_t> b;
  for (float v : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(b, bits);
  }
  return b;
}

}  // namespace sound::testing
