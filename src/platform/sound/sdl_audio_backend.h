#pragma once
// The mix on the computer's audio device, through an SDL audio queue (48 kHz float stereo).
// The kit hands over blocks as real time passes; a little silence is queued first so an uneven
// frame does not starve the device, and a queue that has run far ahead is dropped, not heard late.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sound/audio_backend.h"

namespace sound {

class SdlAudioBackend final : public AudioBackend {
 public:
  // nullptr, with `*error` set, when there is no audio device.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;

  void Write(std::span<const float> interleaved) override;
  // What is waiting for the device.
  double QueuedSeconds() const;

 private:
  explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}
  SDL_AudioDeviceID device_;
};

}  // namespace sound
