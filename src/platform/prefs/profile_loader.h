#pragma once
// Rebuilds the profile from the bytes of its snapshot and journal, trusting only what the
// checksums prove. Works on memory buffers so the fuzzer and the tests need no files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/prefs/profile_format.h"

namespace prefs {

enum class FileVerdict {
  Missing,   // no such file
  Intact,    // every byte used
  Stale,     // an older journal already folded into the snapshot; nothing to use
  TornTail,  // the journal ends inside a record; the records before it are used
  Damaged,   // a checksum or structure check failed; only what precedes the damage is used
  Orphaned,  // an intact journal whose snapshot is missing or damaged; its records are used
};

struct FileReport {
  FileVerdict verdict = FileVerdict::Missing;
  std::string detail;  // what was wrong, for the log line
};

struct LoadedProfile {
  ValueMap values;
  std::uint64_t generation = 0;  // highest generation seen in either file
  std::size_t journal_records = 0;
  FileReport snapshot;
  FileReport journal;

  // A file that must be kept under a new name before the profile is written again.
  static bool MustSetAside(FileVerdict v) { return v == FileVerdict::TornTail || v == FileVerdict::Damaged || v == FileVerdict::Orphaned; }
};

// nullopt: the file does not exist. `verify_checksums` is false only in the fuzz build.
LoadedProfile LoadProfile(const std::optional<std::string>& snapshot,
                          const std::optional<std::string>& journal, bool verify_checksums = true);

}  // namespace prefs
