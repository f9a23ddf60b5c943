#pragma once
// The one place that decides where the profile and the shipped content live.
#include <filesystem>
#include <optional>

namespace platform {

// The profile folder: the override when given, else $XDG_DATA_HOME/strikeline,
// else ~/.local/share/strikeline. The folder is not created here.
std::filesystem::path ProfileFolder(const std::optional<std::filesystem::path>& override_folder);

// The shipped content: the override when given, else "content" beside the executable
// (the build tree), else ../share/strikeline/content from it (an install).
std::filesystem::path ContentFolder(const std::optional<std::filesystem::path>& override_folder);

}  // namespace platform
