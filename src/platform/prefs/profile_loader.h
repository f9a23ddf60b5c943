#pragma once
// Rebuilds the profile from its files, trusting only what the checksums prove.
//
// The snapshot in use and the journals from its generation on are read; every record is taken
// unless its key already holds a value from a later write. When the snapshot in use is damaged
// or missing, the newest older generation that is whole is read too, with the journals after it:
// the profile is restored from that generation. Works on any ProfileFiles, so the fuzzer and the
// tests need no folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/load_report.h"
#include "platform/prefs/profile_files.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_table.h"

namespace prefs {

struct RestoreInfo {
  std::uint64_t generation = 0;
  std::int64_t created = 0;  // Unix seconds
};

struct ProfileLoad {
  ProfileTable table;
  std::uint64_t last_write = 0;    // the highest write number seen
  std::uint64_t base = 0;          // generation of the snapshot the profile rests on; 0: none
  std::uint64_t floor = 0;         // nothing older than this generation belongs to the profile
  std::uint64_t next_number = 0;   // one past every generation and journal number seen
  bool current_intact = false;     // prefs.snapshot is whole (kept as a generation when replaced)
  std::uint64_t current_generation = 0;

  // The journal in use, "prefs.journal".
  bool journal_present = false;
  bool journal_numbered = false;
  std::uint64_t journal_number = 0;
  bool journal_reusable = false;   // current format, whole, no records yet: writes may go on in it

  // The files are not one whole snapshot and an empty journal: a new snapshot should be made.
  bool needs_snapshot = false;
  bool chain_complete = true;      // every journal from the base on is there
  std::optional<RestoreInfo> restored;
  std::vector<FileReport> files;   // every file read, in the order read
  std::vector<std::string> unreadable;  // "NAME: why" for each file there that could not be read
};

struct LoadOptions {
  bool verify_checksums = true;  // false only in the fuzz build
  // Journals numbered this or above are left out: the one in use while the worker makes a snapshot.
  std::optional<std::uint64_t> journals_below;
};

ProfileLoad LoadProfileFiles(ProfileFiles& files, const LoadOptions& options = {});

// One file read on its own, for the check tool: what its own bytes hold, whatever the others say.
FileReport CheckProfileFile(ProfileFiles& files, const std::string& name);

// A snapshot and a journal in memory, loaded as the folder holding just those two would be.
struct LoadedProfile {
  ValueMap values;
  std::uint64_t generation = 0;  // highest generation seen in either file
  std::size_t journal_records = 0;
  FileReport snapshot;
  FileReport journal;

  static bool MustSetAside(FileVerdict v) { return prefs::MustSetAside(v); }
};

// nullopt: the file does not exist.
LoadedProfile LoadProfile(const std::optional<std::string>& snapshot,
                          const std::optional<std::string>& journal, bool verify_checksums = true);

}  // namespace prefs
