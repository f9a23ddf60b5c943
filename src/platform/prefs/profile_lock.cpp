/*
 * Holds an exclusive flock on a file in the profile folder for as long as its descriptor stays
 * open. Acquire stores the descriptor in fd_ only once the lock is won, and closes it on the
 * failing paths after the open, so the object can try again. Release and the destructor give the
 * lock up.
 */
#include "platform/prefs/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/prefs/profile_format.h"

namespace prefs {

ProfileLock::~ProfileLock() { Release(); }

void ProfileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the flock
  fd_ = -1;
}

ProfileLock::Result ProfileLock::Acquire(const std::filesystem::path& folder, std::string* message) {
  if (fd_ >= 0) return Result::Taken;
  const std::string path = (folder / kLockFile).string();
  // Non-blocking, and only a regular file: a FIFO or a device in its place must not hold the game.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    *message = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *message = "cannot use the lock file " + path + ": it is not a regular file";
    return Result::Failed;
  }
  int rc;
  // Only an interruption by a signal is retried; a lock held elsewhere comes back at once because
  // of LOCK_NB.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      *message = ProfileInUseMessage(folder);
      return Result::HeldElsewhere;
    }
    *message = "cannot lock " + path + ": " + std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

std::string ProfileInUseMessage(const std::filesystem::path& folder) {
  return "the profile in " + folder.string() +
         " is in use by another Strikeline process (it holds " + (folder / kLockFile).string() +
         "); close the game and try again";
}

}  // namespace prefs
