/*
 * Runs part of a test without root's rights even when the tests run as root, and prepares a folder
 * that such a part can write to. Without root the part runs in place; as root it runs in a forked
 * child that changes to kNobody and sends its text back through a pipe. The first word of that
 * text, RAN or SKIP, tells the parent which field to fill.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace test_support {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

// As root, only the returned string comes back: changes the part makes to variables stay in the
// child.
UnprivilegedRun RunUnprivileged(const std::function<std::string()>& part) {
  UnprivilegedRun run;
  if (::geteuid() != 0) {
    run.ran = true;
    run.output = part();
    return run;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    run.skipped = std::string("no pipe: ") + std::strerror(errno);
    return run;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    run.skipped = std::string("cannot fork: ") + std::strerror(errno);
    return run;
  }
  if (child == 0) {
    ::close(fds[0]);
    std::string out;
    // The user id goes last, because after giving up root the process could no longer change its
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      out = std::string("SKIP cannot drop to uid ") + std::to_string(kNobody) + ": " + std::strerror(errno);
    } else {
      out = "RAN " + part();
    }
    // A write may take only some of the bytes, so the loop carries on from `done`.
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (all.rfind("RAN ", 0) == 0) {
    run.ran = true;
    run.output = all.substr(4);
  } else if (all.rfind("SKIP ", 0) == 0) {
    run.skipped = all.substr(5);
  } else {
    // Reached when the child died before writing. The number is the raw wait status, not an exit
    // code.
    run.skipped = "the unprivileged child ended without a word (status " + std::to_string(status) + ")";
  }
  return run;
}

std::filesystem::path FolderForUnprivileged(const std::filesystem::path& parent, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = parent / name;
  fs::create_directories(folder);
  if (::geteuid() == 0) {
    // Replaces the parent's mode with 755, so the other user can pass through it to reach the
    // folder.
    fs::permissions(parent, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) {
      throw std::runtime_error("cannot give " + folder.string() + " to uid " + std::to_string(kNobody) + ": " + std::strerror(errno));
    }
  }
  return folder;
}

}  // namespace test_support
