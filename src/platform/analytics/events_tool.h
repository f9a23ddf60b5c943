#pragma once
// `strikeline events`: how often each event name was logged, over the kept event log files.
#include <filesystem>
#include <iosfwd>

namespace analytics {

// Writes "<count> <name>" lines to `out`, most frequent first and ties by name, reading the older
// file, then the current one. Malformed lines are skipped and reported in one line on `err`.
// Returns the exit status: 0, or 1 when the folder or a kept file cannot be read.
int CountEvents(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err);

}  // namespace analytics
