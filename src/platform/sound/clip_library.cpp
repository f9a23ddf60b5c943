/*
 * Checks a clip's name, then looks among the loaded clips, and only then reads the WAV file. A
 * success is stored and shared by later loads; a failure is not, so the next request tries the
 * file again.
 */
#include "platform/sound/clip_library.h"

#include <algorithm>
#include <utility>

#include "platform/sound/wav_reader.h"

namespace sound {
namespace {

// The explicit ranges give the same answer under every locale, which isalnum does not.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path content_folder)
    : audio_folder_(std::move(content_folder) / "audio") {}

std::filesystem::path ClipLibrary::PathOf(std::string_view name) const {
  return audio_folder_ / (std::string(name) + ".wav");
}

ClipResult ClipLibrary::Load(std::string_view name) {
  if (!IsPlainName(name))
    return ClipResult{nullptr, "audio clip name \"" + std::string(name) +
                                   "\" is not a plain name (letters, digits, '_' and '-' only)"};
  if (auto found = loaded_.find(name); found != loaded_.end()) return ClipResult{found->second, {}};
  ClipResult result = LoadWavFile(PathOf(name), std::string(name));
  if (result.ok()) loaded_.emplace(std::string(name), result.clip);
  return result;
}

}  // namespace sound
