#pragma once
// What the driver tells of the sound a player hears (state "sounds" and "musicVoices"): every
// sound started since the last state query, with its clip, source, volume, pan and bus, and
// every music voice still sounding with its id, the frame it started in and its fade.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/sound/sound_kit.h"

namespace automation {
class AutomationDriver;
}

namespace sound {

class SoundReport {
 public:
  // A long run between two queries keeps the newest this many starts; the rest are counted.
  static constexpr std::size_t kMostKept = 1000;

  // Listens to `kit` from now on; `frame` tells the frame a sound starts in. The kit must not
  // outlive this object's listening (both belong to the application).
  SoundReport(SoundKit& kit, std::function<std::uint64_t()> frame);
  SoundReport(const SoundReport&) = delete;
  SoundReport& operator=(const SoundReport&) = delete;

  // [{"frame","id","clip","source","volume","pan","bus"}] since the last call, oldest first;
  // `*dropped` is set to how many were left out.
  nlohmann::json TakeStarted(std::size_t* dropped);
  // [{"id","clip","startFrame","fadingIn","fadingOut","volume","loop","persist"}] in start order.
  nlohmann::json MusicVoices();

  void ExposeTo(automation::AutomationDriver& driver);

 private:
  void Started(const StartedSound& sound);

  SoundKit& kit_;
  std::function<std::uint64_t()> frame_;
  std::vector<nlohmann::json> started_;
  std::size_t dropped_ = 0;
  std::size_t taken_dropped_ = 0;  // by the last "sounds" answer
  std::map<int, std::uint64_t> music_started_;  // id -> frame, for voices that may still sound
};

// "music", "effects", "interface": the driver's words for the buses.
const char* BusName(SoundClass bus);

}  // namespace sound
