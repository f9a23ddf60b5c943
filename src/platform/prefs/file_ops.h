#pragma once
// The file-system calls the disk store makes, behind one seam so tests can fail the k-th call
// or stop a compaction part-way, as a full disk or a kill would.
// Every call returns a negative errno value on failure.
#include <cstddef>
#include <memory>
#include <string>

namespace prefs {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int Open(const std::string& path, int flags, int mode);  // the descriptor
  virtual long Write(int fd, const void* data, std::size_t size);  // bytes written
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  // The whole file into `bytes`; -ENOENT when it does not exist.
  virtual int ReadAll(const std::string& path, std::string* bytes);

  // The real file system.
  static std::shared_ptr<FileOps> System();
  // The real file system with every fsync skipped: for a scratch profile that is removed when
  // its run ends, which no crash could need back (the bot's throwaway profile).
  static std::shared_ptr<FileOps> SystemWithoutFsync();
};

// Writes all of `size` bytes, retrying short writes; 0 or a negative errno value.
int WriteAll(FileOps& ops, int fd, const void* data, std::size_t size);

}  // namespace prefs
