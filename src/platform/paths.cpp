/*
 * Picks each folder from the override first, then from the environment or the executable's own
 * location.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

fs::path ProfileFolder(const std::optional<fs::path>& override_folder) {
  if (override_folder) return *override_folder;
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "strikeline";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "strikeline";
}

static fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the current folder stands in.
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path ContentFolder(const std::optional<fs::path>& override_folder) {
  if (override_folder) return *override_folder;
  const fs::path exe_folder = ExecutableFolder();
  std::error_code ec;
  // The error code makes a failed check count as "not there" instead of throwing.
  if (fs::is_directory(exe_folder / "content", ec)) return exe_folder / "content";
  return exe_folder.parent_path() / "share" / "strikeline" / "content";
}

}  // namespace platform
