// WAV headers come from files on disk: any bytes must give a clip or an error, never a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sound::ClipResult r = sound::DecodeWav(std::span(data, size), "fuzz", "fuzz.wav");
  if (r.ok() == !r.error.empty()) __builtin_trap();
  return 0;
}
