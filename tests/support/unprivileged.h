#pragma once
// Parts of a test that need file permissions to bind. They do not bind the superuser, so under
// root the part runs in a forked child that has dropped to the unprivileged "nobody" user; under
// any other user it simply runs.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace test_support {

struct UnprivilegedRun {
  bool ran = false;
  std::string skipped;  // why it could not run as an unprivileged user
  std::string output;   // what the part returned
};

// `part` returns a text for the test to check; it must not use test assertions (it may run in
// a child process) and must not leave threads behind.
UnprivilegedRun RunUnprivileged(const std::function<std::string()>& part);

// A folder inside `parent` that the unprivileged user owns, with `parent` opened up to be passed
// through.
std::filesystem::path FolderForUnprivileged(const std::filesystem::path& parent, const std::string& name);

}  // namespace test_support
