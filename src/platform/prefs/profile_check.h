#pragma once
// `strikeline prefs check`: every file of a profile with what its own bytes hold, the copies and
// leftovers beside them, and what a launch would load. Reads only; works while the game runs.
#include <filesystem>
#include <ostream>

#include "platform/prefs/file_ops.h"

namespace prefs {

// True when no file is damaged or unreadable.
bool CheckProfile(FileOps& ops, const std::filesystem::path& folder, std::ostream& out);

}  // namespace prefs
