#pragma once
// What a replay checks against the run it was recorded from, besides the profile
// (replay_profile.h): the content it ran on and the frame drawn when it ended.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace replay {

// The digest of every file under `folder`: each one's path inside it, its size and its bytes, in
// path order. Nothing, with `*error` naming the file, when one cannot be read.
std::optional<std::string> ContentDigest(const std::filesystem::path& folder, std::string* error);

// The digest of a drawn frame's pixels, row by row.
std::string FrameDigest(const SDL_Surface& frame);

}  // namespace replay
