#pragma once
// The game's version, as the build names it (the project's version in CMakeLists.txt).
#include <string_view>

namespace platform {

std::string_view GameVersion();

}  // namespace platform
