#pragma once
// The whole-file writes of a profile, done on the store's worker: a new snapshot put in place
// through a temporary file, copies of damaged files, and the removal of files no kept generation
// needs. Each returns the failure in one line, or nothing when it is done.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_table.h"

namespace prefs {

// Older snapshots kept beside the one in use.
inline constexpr std::size_t kOlderGenerationsKept = 2;
// Copies kept of each damaged file.
inline constexpr std::size_t kDamagedCopiesKept = 3;

struct SnapshotPlan {
  SnapshotHeader header;        // generation, floor, time and last write of the new snapshot
  bool keep_current = false;    // prefs.snapshot is whole: it stays as prefs.snapshot.gen-N
  std::uint64_t current_generation = 0;
};

// Writes the snapshot to prefs.snapshot.tmp, fsyncs it, keeps the snapshot it replaces as a
// generation, renames it in and fsyncs the folder; then removes what no generation needs.
std::optional<std::string> PublishSnapshot(FileOps& ops, const std::string& folder, const SnapshotPlan& plan,
                                           const ProfileTable& table);

// Removes older snapshots beyond the kept ones, journals older than the oldest of them, and
// everything below `floor`. Best effort: what fails stays for the next time.
void RetireOldFiles(FileOps& ops, const std::string& folder, std::uint64_t generation, std::uint64_t floor);

struct DamagedFile {
  std::string name;     // where its bytes are now
  std::string logical;  // the name the copy is called after (prefs.snapshot or prefs.journal)
  std::string detail;   // what was wrong
};

// Copies each file to LOGICAL.damaged-N, one past the highest N kept, through a temporary file,
// keeping the newest kDamagedCopiesKept copies of each name. One log line per copy in `lines`.
std::optional<std::string> KeepDamagedCopies(FileOps& ops, const std::string& folder,
                                             const std::vector<DamagedFile>& files, std::vector<std::string>* lines);

}  // namespace prefs
