#pragma once
// The game's clips by name: NAME is read from <content>/audio/NAME.wav once and shared after.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/sound/clip.h"

namespace sound {

class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path content_folder);

  // The clip, or an error naming the file and the fault. Names are plain file stems (letters,
  // digits, '_' and '-'), so content can never reach outside the audio folder.
  ClipResult Load(std::string_view name);

  std::filesystem::path PathOf(std::string_view name) const;

 private:
  std::filesystem::path audio_folder_;
  std::map<std::string, ClipRef, std::less<>> loaded_;
};

}  // namespace sound
