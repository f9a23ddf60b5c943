/*
 * Decodes WAV bytes into a clip of interleaved stereo floats at the kit's rate. LoadWavFile reads
 * the whole file and passes it to DecodeWav, which walks the chunks until it has a checked format
 * and the sample data. DecodeFrames then widens mono to stereo and converts the samples to float,
 * and Resample brings them to the kit's rate. The chunk data is a view into the caller's bytes
 * until DecodeFrames copies it out. Failures come back as a message starting with the label, with
 * no clip.
 */
#include "platform/sound/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace sound {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Rates outside this range are almost certainly a corrupt header rather than real audio.
constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 192000;

// Little-endian reads that never go past the end of the buffer.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // `offset_` never passes the end, provided Take's callers check the size first; otherwise this
  // unsigned subtraction would wrap.
  std::size_t Remaining() const { return bytes_.size() - offset_; }
  std::size_t Offset() const { return offset_; }

  // Needs room for five characters: the four read and a terminator, so the tag can be compared and
  // printed as a string. On a short buffer nothing is written or consumed.
  bool Tag(char out[5]) {
    if (Remaining() < 4) return false;
    std::memcpy(out, bytes_.data() + offset_, 4);
    out[4] = '\0';
    offset_ += 4;
    return true;
  }
  std::optional<std::uint16_t> U16() {
    if (Remaining() < 2) return std::nullopt;
    const auto* p = bytes_.data() + offset_;
    offset_ += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::optional<std::uint32_t> U32() {
    if (Remaining() < 4) return std::nullopt;
    const auto* p = bytes_.data() + offset_;
    offset_ += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  // Returns a view, not a copy. Unlike the other reads it checks nothing: the caller must make
  // sure `count` is at most Remaining().
  std::span<const std::uint8_t> Take(std::size_t count) {
    auto part = bytes_.subspan(offset_, count);
    offset_ += count;
    return part;
  }
  // Stops at the end instead of failing; a following read then reports the shortage.
  void Skip(std::size_t count) { offset_ += std::min(count, Remaining()); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits = 0;
};

ClipResult Fail(const std::string& label, const std::string& what) {
  return ClipResult{nullptr, label + ": " + what};
}

// Checks the fmt chunk and returns an empty string when the format is one we decode.
std::string CheckFormat(const Format& f) {
  // The order matters for the messages: tag and channels are settled before the sizes that depend
  // on them.
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    return "unsupported sample format " + std::to_string(f.tag) + " (only PCM and IEEE float)";
  if (f.channels != 1 && f.channels != 2)
    return "unsupported channel count " + std::to_string(f.channels) + " (only mono and stereo)";
  if (f.tag == kFormatPcm && f.bits != 16)
    return "unsupported PCM sample size " + std::to_string(f.bits) + " bits (only 16-bit)";
  if (f.tag == kFormatFloat && f.bits != 32)
    return "unsupported float sample size " + std::to_string(f.bits) + " bits (only 32-bit)";
  if (f.rate < kMinRate || f.rate > kMaxRate)
    return "unsupported sample rate " + std::to_string(f.rate) + " Hz (8000 to 192000)";
  // 16-bit stereo must give 2 x 2 = 4. Since channels and bits are already known to be non-zero,
  // this also guarantees that DecodeFrames never divides by zero.
  if (f.block_align != f.channels * (f.bits / 8))
    return "block align " + std::to_string(f.block_align) + " does not match " +
           std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
  return {};
}

float ReadSample(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatPcm) {
    // Going through 16 bits recovers the sign: bytes FF FF make 65535, which becomes -1.
    const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    // Maps -32768 to exactly -1.0 and 32767 to just under 1.0.
    return static_cast<float>(raw) / 32768.0f;
  }
  const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                             (static_cast<std::uint32_t>(p[2]) << 16) |
                             (static_cast<std::uint32_t>(p[3]) << 24);
  float value;
  // The bits are assembled by value and then copied, which avoids misaligned access and aliasing
  // trouble with a float pointer into the buffer.
  std::memcpy(&value, &bits, sizeof value);
  // A NaN or infinity in the file would poison the whole mix.
  return std::isfinite(value) ? value : 0.0f;
}

// Interleaved stereo at the file's rate.
std::vector<float> DecodeFrames(std::span<const std::uint8_t> data, const Format& f) {
  const std::size_t frames = data.size() / f.block_align;  // a trailing partial frame is dropped
  const std::size_t bytes_per_sample = f.bits / 8;
  std::vector<float> stereo(frames * kChannels);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* frame = data.data() + i * f.block_align;
    const float left = ReadSample(frame, f);
    // Mono goes to both sides at full level, so later steps deal with stereo only.
    const float right = f.channels == 2 ? ReadSample(frame + bytes_per_sample, f) : left;
    stereo[i * 2] = left;
    stereo[i * 2 + 1] = right;
  }
  return stereo;
}

// Linear interpolation is plenty for game sounds authored near the kit's rate.
std::vector<float> Resample(std::vector<float> in, std::uint32_t from_rate) {
  const std::size_t in_frames = in.size() / kChannels;
  if (from_rate == static_cast<std::uint32_t>(kSampleRate) || in_frames == 0) return in;  // moved, not copied
  // Input frames per output frame: 24000 Hz into 48000 gives 0.5, 96000 gives 2.
  const double step = static_cast<double>(from_rate) / kSampleRate;
  // Counts the output positions that fall on or before the last input frame. Four frames at step
  // 0.5 give floor(3 / 0.5) + 1 = 7, at positions 0 to 3; at step 2 they give floor(1.5) + 1 = 2.
  // The empty case has returned above, so `in_frames - 1` cannot wrap.
  const auto out_frames = static_cast<std::size_t>(std::floor((in_frames - 1) / step)) + 1;
  std::vector<float> out(out_frames * kChannels);
  for (std::size_t i = 0; i < out_frames; ++i) {
    // Computed from the index instead of summed, so rounding errors do not build up over a long
    // clip.
    const double pos = i * step;
    const auto i0 = std::min(static_cast<std::size_t>(pos), in_frames - 1);
    // At the last frame both neighbours are the same frame, so nothing past the end is read.
    const std::size_t i1 = std::min(i0 + 1, in_frames - 1);
    const auto t = static_cast<float>(pos - static_cast<double>(i0));
    for (int c = 0; c < kChannels; ++c)
      out[i * kChannels + c] = in[i0 * kChannels + c] * (1.0f - t) + in[i1 * kChannels + c] * t;
  }
  return out;
}

}  // namespace

ClipResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& clip_name,
                     const std::string& label) {
  ByteReader reader(bytes);
  char tag[5];
  if (!reader.Tag(tag) || std::strcmp(tag, "RIFF") != 0) return Fail(label, "not a RIFF file");
  // The size is only required to be present; its value is ignored, and the chunk sizes are checked
  // against the real buffer instead.
  if (!reader.U32()) return Fail(label, "truncated RIFF header");
  if (!reader.Tag(tag) || std::strcmp(tag, "WAVE") != 0) return Fail(label, "not a WAVE file");

  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  // Eight bytes are a chunk's tag and size, so both reads below must succeed. The walk stops at
  // the first data chunk, and a shorter leftover at the end is ignored.
  while (reader.Remaining() >= 8 && !data) {
    reader.Tag(tag);
    const std::uint32_t size = *reader.U32();
    // This check is what allows the Take calls below to go without their own.
    if (size > reader.Remaining())
      return Fail(label, std::string("chunk '") + tag + "' claims " + std::to_string(size) +
                             " bytes but only " + std::to_string(reader.Remaining()) + " remain");
    if (std::strcmp(tag, "fmt ") == 0) {
      // The fields read below add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, so they can be
      // dereferenced without checks.
      if (size < 16) return Fail(label, "fmt chunk too short (" + std::to_string(size) + " bytes)");
      // A separate reader confines the field reads to this chunk, while the outer one has already
      // moved past it, whatever extra bytes it holds.
      ByteReader fmt(reader.Take(size));
      Format f;
      f.tag = *fmt.U16();
      f.channels = *fmt.U16();
      f.rate = *fmt.U32();
      fmt.U32();  // byte rate: derived, not trusted
      f.block_align = *fmt.U16();
      f.bits = *fmt.U16();
      if (f.tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes
        // are the plain format tag.
        fmt.Skip(8);
        // This sits at bytes 24 and 25 of the chunk, so an extensible chunk under 26 bytes fails
        // here.
        const auto sub = fmt.U16();
        if (!sub) return Fail(label, "extensible fmt chunk too short");
        f.tag = *sub;
      }
      // Checked after the extensible tag has been replaced, so CheckFormat sees the plain tag.
      if (const std::string problem = CheckFormat(f); !problem.empty()) return Fail(label, problem);
      format = f;
    } else if (std::strcmp(tag, "data") == 0) {
      if (!format) return Fail(label, "data chunk comes before the fmt chunk");
      data = reader.Take(size);
    } else {
      // Other chunks, such as metadata, are stepped over by their stated size.
      reader.Take(size);
    }
    // Skip tolerates a missing pad byte, so a file that ends right after an odd-sized chunk still
    // loads.
    if (size % 2 == 1) reader.Skip(1);  // chunks are padded to an even size
  }
  if (!format) return Fail(label, "no fmt chunk");
  if (!data) return Fail(label, "no data chunk");
  // Less than one whole frame would decode to an empty clip, so it is refused here.
  if (data->size() < format->block_align) return Fail(label, "data chunk holds no audio");

  auto clip = std::make_shared<Clip>();
  clip->name = clip_name;
  clip->samples = Resample(DecodeFrames(*data, *format), format->rate);
  return ClipResult{std::move(clip), {}};
}

ClipResult LoadWavFile(const std::filesystem::path& path, const std::string& clip_name) {
  const std::string label = path.string();
  // Passing an error code keeps the filesystem queries from throwing; a query that fails counts as
  // a no and is reported as a failed load.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Fail(label, "file not found");
  if (!std::filesystem::is_regular_file(path, ec)) return Fail(label, "not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(label, "cannot be opened");
  // In one read: the music runs to megabytes, and the launch waits for it.
  std::vector<std::uint8_t> bytes;
  // If the size cannot be had, the buffer stays empty, the read below takes nothing, and the whole
  // file comes in through the later top-up.
  if (const auto size = std::filesystem::file_size(path, ec); !ec) bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short count means the file shrank after it was measured or the read failed; either way the
  // partial bytes are not decoded.
  if (in.bad() || static_cast<std::size_t>(in.gcount()) != bytes.size()) return Fail(label, "read error");
  if (in.peek() != std::char_traits<char>::eof()) {
    // Grown since it was measured: the rest too.
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(label, "read error");
  }
  return DecodeWav(bytes, clip_name, label);
}

}  // namespace sound
