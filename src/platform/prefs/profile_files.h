#pragma once
// The files of one profile as the loader sees them: names, and each file's bytes as a stream.
// The folder on disk is one source; a set of buffers in memory (tests, the fuzzer) is another.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/record_scanner.h"

namespace prefs {

class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // Every name in the profile folder.
  virtual std::vector<std::string> Names() = 0;
  // The file's bytes; nullptr when it is missing or refused, with `*problem` saying why it is
  // refused (empty when missing).
  virtual std::unique_ptr<ByteSource> Open(const std::string& name, std::uint64_t* size, std::string* problem) = 0;
};

class FolderFiles final : public ProfileFiles {
 public:
  FolderFiles(FileOps& ops, std::string folder) : ops_(ops), folder_(std::move(folder)) {}
  std::vector<std::string> Names() override;
  std::unique_ptr<ByteSource> Open(const std::string& name, std::uint64_t* size, std::string* problem) override;

 private:
  FileOps& ops_;
  std::string folder_;
};

class MemoryFiles final : public ProfileFiles {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> Names() override;
  std::unique_ptr<ByteSource> Open(const std::string& name, std::uint64_t* size, std::string* problem) override;
};

// The names of a profile folder by the part each plays.
struct ProfileListing {
  bool snapshot = false;                                   // prefs.snapshot
  bool journal = false;                                    // prefs.journal
  bool spare_journal = false;                              // prefs.journal.next
  std::map<std::uint64_t, std::string> older_snapshots;    // generation: prefs.snapshot.gen-N
  std::map<std::uint64_t, std::string> older_journals;     // number: prefs.journal.gen-N
  std::vector<std::string> temporaries;                    // prefs.*.tmp: a write that never finished
};
ProfileListing ListProfile(const std::vector<std::string>& names);

// The numbers of the copies "FILE.damaged-N" kept of `file`, ascending.
std::vector<std::uint64_t> DamagedCopies(const std::vector<std::string>& names, std::string_view file);

}  // namespace prefs
