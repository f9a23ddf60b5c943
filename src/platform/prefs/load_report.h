#pragma once
// What reading one profile file found, for the log, the check tool and the files set aside.
#include <cstddef>
#include <cstdint>
#include <string>

namespace prefs {

enum class FileVerdict {
  Missing,     // no such file
  Intact,      // every byte used
  Stale,       // an older journal already folded into the snapshot; nothing to use
  TornTail,    // the journal ends inside a record; the records before it are used
  Damaged,     // records failed their checks; every other record is used
  Orphaned,    // an intact journal whose snapshot is missing or damaged; its records are used
  Unreadable,  // there but not readable (permissions, not a regular file, too large)
};

struct FileReport {
  std::string name;     // the file's name in the folder
  std::string logical;  // kSnapshotFile or kJournalFile: what a copy set aside is named after
  FileVerdict verdict = FileVerdict::Missing;
  std::string detail;   // what was wrong, for the log line
  std::size_t records = 0;
  bool legacy = false;  // written by the first format
  bool numbered = false;       // `number` was read from the file (its header or its name)
  std::uint64_t number = 0;    // a snapshot's generation or a journal's number
  std::int64_t created = 0;    // a snapshot's time (Unix seconds; 0 unknown)
};

// A file that must be kept under a new name before the profile is written again.
inline bool MustSetAside(FileVerdict v) {
  return v == FileVerdict::TornTail || v == FileVerdict::Damaged || v == FileVerdict::Orphaned;
}

}  // namespace prefs
