/*
 * Wraps POSIX file calls so that a failure travels in the return value and the caller need not
 * read errno. The free functions below reach the disk only through the FileOps they are given, so
 * a subclass that overrides one call changes them too. OpenProfileFile hands over a descriptor
 * only after checking what was opened; otherwise it tells why in words.
 */
#include "platform/prefs/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace prefs {

int FileOps::Open(const std::string& path, int flags, int mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? -errno : fd;
}

long FileOps::Write(int fd, const void* data, std::size_t size) {
  ssize_t n;
  do n = ::write(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n < 0 ? -errno : static_cast<long>(n);
}

long FileOps::Read(int fd, void* data, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n < 0 ? -errno : static_cast<long>(n);
}

int FileOps::Fstat(int fd, struct stat* st) { return ::fstat(fd, st) == 0 ? 0 : -errno; }

int FileOps::Fsync(int fd) { return ::fsync(fd) == 0 ? 0 : -errno; }

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
// one that another thread has just been given.
int FileOps::Close(int fd) { return ::close(fd) == 0 ? 0 : -errno; }

int FileOps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int FileOps::Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int FileOps::Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : -errno; }

int FileOps::List(const std::string& folder, std::vector<std::string>* names) {
  names->clear();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return -errno;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // has to start at zero.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  // Saved before closedir, which may change errno.
  const int error = errno;
  ::closedir(dir);
  return -error;
}

std::shared_ptr<FileOps> FileOps::System() {
  static const auto ops = std::make_shared<FileOps>();
  return ops;
}

std::shared_ptr<FileOps> FileOps::SystemWithoutFsync() {
  class WithoutFsync final : public FileOps {
   public:
    // FsyncFolder is silenced as well, since it syncs through this method.
    int Fsync(int) override { return 0; }
  };
  static const auto ops = std::make_shared<WithoutFsync>();
  return ops;
}

int WriteAll(FileOps& ops, int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const long n = ops.Write(fd, p, size);
    if (n < 0) return static_cast<int>(n);
    // No progress without an error would repeat this loop forever, so it counts as an I/O failure.
    if (n == 0) return -EIO;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int FsyncFolder(FileOps& ops, const std::string& folder) {
  const int fd = ops.Open(folder, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return fd;
  const int rc = ops.Fsync(fd);
  ops.Close(fd);
  return rc;
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

OpenedFile OpenProfileFile(FileOps& ops, const std::string& path) {
  OpenedFile file;
  // Non-blocking, so a FIFO in the file's place cannot hold the open; links are followed and
  // what they lead to is judged below.
  const int fd = ops.Open(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd == -ENOENT) {
    file.missing = true;
    return file;
  }
  if (fd < 0) {
    file.problem = ErrorText(fd);
    return file;
  }
  // Looks at the open descriptor, not the path, so the file judged is the one that will be read
  // even if the name changes meanwhile.
  struct stat st {};
  if (const int rc = ops.Fstat(fd, &st); rc != 0) {
    file.problem = ErrorText(rc);
  } else if (!S_ISREG(st.st_mode)) {
    file.problem = std::string("is ") + KindOf(st.st_mode) + ", not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxProfileFileBytes) {
    file.problem = "is " + std::to_string(st.st_size) + " bytes, larger than any profile file (" +
                   std::to_string(kMaxProfileFileBytes >> 20) + " MiB)";
  } else {
    // The caller now owns the descriptor and closes it; the refusals above fall through to the
    // close below with file.fd still -1.
    file.fd = fd;
    file.size = static_cast<std::uint64_t>(st.st_size);
    return file;
  }
  ops.Close(fd);
  return file;
}

std::string ErrorText(int negative_errno) { return std::strerror(-negative_errno); }

}  // namespace prefs
