#include "platform/prefs/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

int FileOps::Fsync(int fd) { return ::fsync(fd) == 0 ? 0 : -errno; }

int FileOps::Close(int fd) { return ::close(fd) == 0 ? 0 : -errno; }

int FileOps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int FileOps::ReadAll(const std::string& path, std::string* bytes) {
  bytes->clear();
  const int fd = Open(path, O_RDONLY, 0);
  if (fd < 0) return fd;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = -errno;
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    bytes->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
}

std::shared_ptr<FileOps> FileOps::System() {
  static const auto ops = std::make_shared<FileOps>();
  return ops;
}

std::shared_ptr<FileOps> FileOps::SystemWithoutFsync() {
  class WithoutFsync final : public FileOps {
   public:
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
    if (n == 0) return -EIO;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace prefs
