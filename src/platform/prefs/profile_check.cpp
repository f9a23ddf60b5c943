/*
 * Prints the state of a profile folder in two passes and returns whether the first found no
 * damage. The first pass judges each snapshot and journal by itself and names the copies and
 * leftovers beside them. The second runs the loader over the same folder to show what the files
 * give together. A gap in the journals shows up only in the second pass, so it is printed but
 * doesn't change the result.
 */
#include "platform/prefs/profile_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "platform/prefs/profile_loader.h"

namespace prefs {
namespace {

std::string VerdictText(const FileReport& f) {
  switch (f.verdict) {
    case FileVerdict::Missing: return "missing";
    case FileVerdict::Intact: return "whole";
    case FileVerdict::Stale: return "already in the snapshot";
    case FileVerdict::TornTail: return "torn tail: " + f.detail;
    case FileVerdict::Damaged: return "DAMAGED: " + f.detail;
    case FileVerdict::Orphaned: return f.detail;
    case FileVerdict::Unreadable: return "UNREADABLE: " + f.detail;
  }
  // Reached only by a verdict with no case above.
  return {};
}

// Builds the line from left to right: a whole journal numbered 7 with one record reads "journal 7,
// 1 record: whole".
std::string Describe(const FileReport& f) {
  const bool snapshot = f.logical == "prefs.snapshot";
  std::string what;
  if (f.legacy) what = "first format, ";
  if (f.numbered) {
    what += snapshot ? "generation " + std::to_string(f.number) : "journal " + std::to_string(f.number);
    // The first format stores no creation time, so a zero here means there is no date to print.
    if (snapshot && f.created > 0) what += " of " + platform::LocalTimeText(f.created);
    what += ", ";
  }
  what += std::to_string(f.records) + (f.records == 1 ? " record" : " records");
  return what + ": " + VerdictText(f);
}

}  // namespace

bool CheckProfile(FileOps& ops, const std::filesystem::path& folder, std::ostream& out) {
  FolderFiles files(ops, folder.string());
  std::vector<std::string> names = files.Names();
  // Sorted so that the report doesn't depend on the order in which the folder lists its names.
  std::sort(names.begin(), names.end());
  out << "profile " << folder.string() << '\n';
  bool clean = true;
  const ProfileListing listing = ListProfile(names);
  for (const auto& name : names) {
    std::string line;
    // ~0ull stands in for a name that carries no generation number.
    const bool snapshot = name == kSnapshotFile || listing.older_snapshots.count(GenerationOf(kSnapshotFile, name).value_or(~0ull));
    const bool journal = name == kJournalFile || listing.older_journals.count(GenerationOf(kJournalFile, name).value_or(~0ull));
    if (snapshot || journal) {
      const FileReport report = CheckProfileFile(files, name);
      // An unreadable file counts as well as one that must be set aside, and a whole file later in
      // the list can't turn the result true again.
      clean = clean && !MustSetAside(report.verdict) && report.verdict != FileVerdict::Unreadable;
      line = Describe(report);
    } else if (name.find(kDamagedInfix) != std::string::npos) {
      line = "a copy of a damaged file, kept for inspection";
    } else if (std::find(listing.temporaries.begin(), listing.temporaries.end(), name) != listing.temporaries.end()) {
      line = "left by a write that never finished; removed at the next launch";
    } else {
      continue;
    }
    out << "  " << name << ": " << line << '\n';
  }

  // The loader opens the files afresh, so while the game runs it can see later bytes than the
  // lines above describe.
  const ProfileLoad load = LoadProfileFiles(files);
  out << "a launch loads " << load.table.size() << (load.table.size() == 1 ? " key" : " keys");
  if (load.restored) {
    out << ", restored from generation " << load.restored->generation << " of "
        << platform::LocalTimeText(load.restored->created) << " and the journal records after it";
  } else if (load.base > 0) {
    out << " from generation " << load.base << " and the journals after it";
  }
  out << '\n';
  for (const FileReport& f : load.files) {
    // Tells what a launch would set aside; nothing is copied here.
    if (MustSetAside(f.verdict)) out << "  and keeps a copy of " << f.name << " (" << f.detail << ")\n";
  }
  if (!load.chain_complete) out << "  a journal between the snapshot and the one in use is missing: its writes are lost\n";
  out << (clean ? "no damage found\n" : "damage found\n");
  return clean;
}

}  // namespace prefs
