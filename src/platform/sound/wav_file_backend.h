#pragma once
// Writes the mix to a float 32-bit stereo WAV file, so a run can be listened to or measured.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sound/audio_backend.h"

namespace sound {

class WavFileBackend final : public AudioBackend {
 public:
  // nullptr with `*error` set when the file cannot be created.
  static std::unique_ptr<WavFileBackend> Create(const std::filesystem::path& path, std::string* error);
  ~WavFileBackend() override;

  void Write(std::span<const float> interleaved) override;
  // Brings the header's sizes up to date and flushes; also done on destruction.
  void Finish();

  std::uint64_t FramesWritten() const { return data_bytes_ / kBytesPerFrame; }
  // True once the file reached the format's 4 GiB limit; later blocks are dropped.
  bool Full() const { return full_; }

 private:
  static constexpr std::uint32_t kBytesPerFrame = 8;
  explicit WavFileBackend(std::ofstream out) : out_(std::move(out)) {}
  void WriteHeader();

  std::ofstream out_;
  std::uint32_t data_bytes_ = 0;
  bool full_ = false;
};

}  // namespace sound
