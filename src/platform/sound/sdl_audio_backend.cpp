/*
 * Opens the default output device, queues a short stretch of silence and only then unpauses it, so
 * playback begins with a cushion. Later blocks are appended to SDL's queue, which the device
 * drains at its own pace. The audio subsystem is started in Open and shut down by the destructor,
 * after the device is closed.
 */
#include "platform/sound/sdl_audio_backend.h"

#include <vector>

#include "platform/sound/format.h"

namespace sound {
namespace {

constexpr Uint32 kBytesPerSecond = kSampleRate * kChannels * sizeof(float);
// At 48000 frames a second, 2 channels and 4 bytes a sample, a second is 384000 bytes, so the lead
// is 19200 bytes or 2400 frames.
constexpr Uint32 kLeadBytes = kBytesPerSecond / 20;  // 50 ms queued ahead
constexpr Uint32 kMostQueued = kBytesPerSecond / 4;  // beyond 250 ms the queue is late

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  SDL_AudioSpec got{};
  // The 0 for allowed changes makes SDL convert to the wanted format itself, so `got` needs no
  // check.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const std::vector<float> lead(kLeadBytes / sizeof(float), 0.0f);
  SDL_QueueAudio(device, lead.data(), kLeadBytes);
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device));
}

SdlAudioBackend::~SdlAudioBackend() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Write(std::span<const float> interleaved) {
  // The backlog goes before the new block is queued, so the newest audio is kept.
  if (SDL_GetQueuedAudioSize(device_) > kMostQueued) SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes()));
}

double SdlAudioBackend::QueuedSeconds() const {
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / kBytesPerSecond;
}

}  // namespace sound
