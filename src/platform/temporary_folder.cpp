/*
 * Makes a uniquely named folder through mkdtemp and hands out the object that owns it; destroying
 * that object deletes the tree.
 */
#include "platform/temporary_folder.h"

#include <stdlib.h>

#include <system_error>

namespace platform {

std::unique_ptr<TemporaryFolder> TemporaryFolder::Make(std::string_view prefix, std::string* error) {
  std::error_code ec;
  const std::filesystem::path under = std::filesystem::temp_directory_path(ec);
  std::string pattern = (under / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so afterwards the pattern holds the real name that the
  // object keeps.
  if (ec || !mkdtemp(pattern.data())) {
    *error = "cannot make a temporary folder in " + under.string();
    return nullptr;
  }
  return std::unique_ptr<TemporaryFolder>(new TemporaryFolder(pattern));
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace platform
