#pragma once
// Reads RIFF/WAVE files into clips: PCM 16-bit or float 32-bit, mono or stereo, any common rate.
// Mono is spread to both channels and other rates are resampled to the kit's rate. Nothing here
// throws: a broken file yields an error that names the file and what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/sound/clip.h"

namespace sound {

// Decodes a whole WAV file held in memory. `label` names the file in error messages.
ClipResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& clip_name,
                     const std::string& label);

// Reads and decodes the file at `path`; the clip is named `clip_name`.
ClipResult LoadWavFile(const std::filesystem::path& path, const std::string& clip_name);

}  // namespace sound
