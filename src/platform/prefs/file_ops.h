#pragma once
// The file-system calls the disk store makes, behind one seam so tests can fail the k-th call
// or stop a compaction part-way, as a full disk or a kill would.
// Every call returns a negative errno value on failure.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace prefs {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int Open(const std::string& path, int flags, int mode);  // the descriptor
  virtual long Write(int fd, const void* data, std::size_t size);  // bytes written
  virtual long Read(int fd, void* data, std::size_t size);         // bytes read, 0 at the end
  virtual int Fstat(int fd, struct stat* st);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Link(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  // The names of the entries of `folder`; -ENOENT when it does not exist.
  virtual int List(const std::string& folder, std::vector<std::string>* names);

  // The real file system.
  static std::shared_ptr<FileOps> System();
  // The real file system with every fsync skipped: for a scratch profile that is removed when
  // its run ends, which no crash could need back (the bot's throwaway profile).
  static std::shared_ptr<FileOps> SystemWithoutFsync();
};

// Writes all of `size` bytes, retrying short writes; 0 or a negative errno value.
int WriteAll(FileOps& ops, int fd, const void* data, std::size_t size);
// Fsyncs the folder itself, so the names made or replaced in it last.
int FsyncFolder(FileOps& ops, const std::string& folder);

// No profile file is anywhere near this; a larger one is not read (a sparse or runaway file).
inline constexpr std::uint64_t kMaxProfileFileBytes = std::uint64_t{1} << 30;

// A profile file opened for reading. Only a regular file of at most kMaxProfileFileBytes is
// opened: a FIFO would block the reader, a device could be read forever.
struct OpenedFile {
  int fd = -1;           // -1 when missing or refused
  std::uint64_t size = 0;
  bool missing = false;  // no such file: not a problem
  std::string problem;   // why a file that is there is not read ("Permission denied", "is a FIFO, not a regular file")
};
OpenedFile OpenProfileFile(FileOps& ops, const std::string& path);

// strerror of a negative errno value.
std::string ErrorText(int negative_errno);

}  // namespace prefs
