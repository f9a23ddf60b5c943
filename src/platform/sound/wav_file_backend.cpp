/*
 * Streams float samples to disk behind a fixed-size header. Create writes the header first with a
 * data size of zero to reserve its place, Write appends samples and counts their bytes, and Finish
 * rewrites the header with the real sizes. Until Finish runs, the header does not reflect the
 * samples written since the last update.
 */
#include "platform/sound/wav_file_backend.h"

#include <bit>
#include <limits>
#include <vector>

#include "platform/sound/format.h"

namespace sound {
namespace {

// 12 bytes of RIFF and WAVE, 24 of fmt chunk and 8 of data chunk heading.
constexpr std::uint32_t kHeaderBytes = 44;

void PutU16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::vector<char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::unique_ptr<WavFileBackend> WavFileBackend::Create(const std::filesystem::path& path, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = path.string() + ": cannot be created";
    return nullptr;
  }
  std::unique_ptr<WavFileBackend> backend(new WavFileBackend(std::move(out)));
  backend->WriteHeader();
  return backend;
}

WavFileBackend::~WavFileBackend() { Finish(); }

void WavFileBackend::WriteHeader() {
  std::vector<char> h;
  h.reserve(kHeaderBytes);
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 36 plus the data, so 800 bytes of samples
  // give 836.
  PutU32(h, kHeaderBytes - 8 + data_bytes_);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  PutU32(h, 16);
  PutU16(h, 3);  // IEEE float
  PutU16(h, kChannels);
  PutU32(h, kSampleRate);
  PutU32(h, kSampleRate * kBytesPerFrame);
  PutU16(h, kBytesPerFrame);
  PutU16(h, 32);
  PutTag(h, "data");
  PutU32(h, data_bytes_);
  out_.seekp(0);
  out_.write(h.data(), static_cast<std::streamsize>(h.size()));
  // Back to the end, so a block written after Finish is appended instead of overwriting the first
  // samples.
  out_.seekp(0, std::ios::end);
}

void WavFileBackend::Write(std::span<const float> interleaved) {
  const std::uint64_t bytes = interleaved.size() * sizeof(float);
  // The sum is made in 64 bits, so it cannot wrap before the comparison. Once one block is
  // refused, `full_` refuses all later ones, even smaller ones that would fit, so the recording
  // has no gap in the middle.
  if (full_ || data_bytes_ + bytes > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) {
    full_ = true;
    return;
  }
  // The file is little-endian; so is every machine the game builds for.
  static_assert(sizeof(float) == 4 && std::endian::native == std::endian::little);
  out_.write(reinterpret_cast<const char*>(interleaved.data()), static_cast<std::streamsize>(bytes));
  data_bytes_ += static_cast<std::uint32_t>(bytes);
}

// May be called more than once: the file stays open, and each call rewrites the header from the
// current byte count.
void WavFileBackend::Finish() {
  if (!out_.is_open()) return;
  WriteHeader();
  out_.flush();
}

}  // namespace sound
