/*
 * Rebuilds the table of values from a snapshot and the journals that follow it, and reports on
 * what each file turned out to hold. LoadProfileFiles sets the order: the snapshot in use, older
 * generations if that one is not whole, then journals, because the snapshot found decides which
 * journals count. A Reader opens the files and merges their records into the ProfileLoad it shares
 * with the caller; write numbers, not reading order, decide between two values of a key. Once all
 * files are read, the reports alone settle whether the journals form an unbroken chain, what was
 * restored and whether a new snapshot is due.
 */
#include "platform/prefs/profile_loader.h"

#include <algorithm>
#include <set>

#include "platform/prefs/legacy_profile.h"
#include "platform/prefs/record_codec.h"
#include "platform/prefs/record_scanner.h"

namespace prefs {
namespace {

// Loops because one Read may return fewer bytes than asked for. A result shorter than `size` means
// the source gave out, and callers test for that to spot a file shorter than its header.
std::string ReadUpTo(ByteSource& source, std::size_t size) {
  std::string out(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const long n = source.Read(out.data() + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

std::string ReadRest(ByteSource& source) {
  std::string out;
  char chunk[1 << 16];
  for (long n; (n = source.Read(chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
  return out;
}

void AddDetail(std::string& detail, const std::string& more) {
  if (more.empty()) return;
  if (!detail.empty()) detail += "; ";
  detail += more;
}

struct SnapshotRead {
  FileReport report;
  bool header_ok = false;
  // Filled by ParseSnapshotHeader; its generation and floor count only when header_ok is set.
  SnapshotHeader header;
  bool intact = false;
  std::optional<FileReport> legacy_journal;  // the first-format journal read with it
};

class Reader {
 public:
  Reader(ProfileFiles& files, const LoadOptions& options, ProfileLoad& load)
      : files_(files), options_(options), load_(load) {}

  SnapshotRead ReadSnapshot(const std::string& name) {
    SnapshotRead read;
    read.report.name = name;
    read.report.logical = std::string(kSnapshotFile);
    std::uint64_t size = 0;
    auto source = Open(name, &size, &read.report);
    if (!source) return read;
    const std::string head = ReadUpTo(*source, kSnapshotHeaderSize);
    const HeaderKind kind = ParseSnapshotHeader(head, options_.verify_checksums, &read.header);
    // The first-format loader wants the whole file as one string, so the header bytes already
    // taken from the source are put back in front of the rest.
    if (kind == HeaderKind::Legacy) return ReadLegacyGeneration(head + ReadRest(*source), read);

    read.header_ok = kind == HeaderKind::Current;
    if (read.header_ok) {
      read.report.numbered = true;
      read.report.number = read.header.generation;
      read.report.created = read.header.created;
      load_.last_write = std::max(load_.last_write, read.header.last_write);
      // Only the first snapshot with records sizes the table; an older generation read later
      // mostly brings keys that are already there.
      if (load_.table.empty() && size > kSnapshotHeaderSize) {
        // The count is only a hint: no more records than the file has room for.
        const std::uint64_t body = size - kSnapshotHeaderSize;
        const std::uint64_t count = std::min<std::uint64_t>(read.header.count, body / kRecordOverhead);
        // What the fixed part of the records leaves over is room for keys. The subtraction cannot
        // wrap, since count is at most body / kRecordOverhead.
        load_.table.Reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(body - count * kRecordOverhead));
      }
    }
    RecordScanner scanner(*source, kSnapshotHeaderSize, RecordScanner::Format::Current, options_.verify_checksums);
    // Records are taken before the verdict is known, even under a bad header, so what can still be
    // read from a damaged snapshot is not lost.
    Take(scanner);
    const ScanDamage& damage = scanner.damage();
    read.report.records = damage.records;
    if (damage.read_error != 0) {
      // The read stays not intact, so LoadProfileFiles goes on to the older generations.
      MarkUnreadable(read.report, damage.Describe());
      return read;
    }
    // The count in the header catches whole records that are missing where the scan itself finds
    // nothing wrong. A header count of 10 with 9 records scanned is Damaged, and the detail says
    // "holds 9 of its 10 records".
    read.intact = read.header_ok && damage.Clean() && damage.records == read.header.count;
    if (read.intact) {
      read.report.verdict = FileVerdict::Intact;
      return read;
    }
    read.report.verdict = FileVerdict::Damaged;
    if (head.size() < kSnapshotHeaderSize) AddDetail(read.report.detail, "shorter than its header (" + std::to_string(head.size()) + " bytes)");
    else if (!read.header_ok) AddDetail(read.report.detail, "bad header");
    AddDetail(read.report.detail, damage.Describe());
    if (read.header_ok && damage.records != read.header.count) {
      AddDetail(read.report.detail, "holds " + std::to_string(damage.records) + " of its " +
                                        std::to_string(read.header.count) + " records");
    }
    return read;
  }

  // A journal numbered below `min_number` is stale: reported, not read. One numbered at or above
  // the options' limit is left alone.
  void ReadJournal(const std::string& name, std::optional<std::uint64_t> number_from_name, std::uint64_t min_number) {
    FileReport report;
    report.name = name;
    report.logical = std::string(kJournalFile);
    std::uint64_t size = 0;
    auto source = Open(name, &size, &report);
    if (!source) {
      // A journal that is simply absent leaves no report; one that is there but would not open is
      // listed with the verdict set by Open.
      if (report.verdict != FileVerdict::Missing) load_.files.push_back(report);
      return;
    }
    const std::string head = ReadUpTo(*source, kJournalHeaderSize);
    std::uint64_t number = 0;
    const HeaderKind kind = ParseJournalHeader(head, options_.verify_checksums, &number);
    if (kind == HeaderKind::Legacy) {
      // A journal of the first format without its snapshot: the old rules, on its own.
      auto again = Open(name, &size, &report);
      if (!again) return;
      LegacyLoad legacy = LoadLegacyProfile(std::nullopt, again.get(), options_.verify_checksums);
      TakeLegacy(legacy.values);
      report.legacy = true;
      report.numbered = true;
      report.number = number;
      report.verdict = legacy.journal;
      report.detail = legacy.journal_detail;
      report.records = legacy.journal_records;
      Finish(report);
      return;
    }
    // The number in a good header wins over the one in the file name, which only stands in when
    // the header cannot be read. "prefs.journal" has no number in its name, so with a bad header
    // it stays unnumbered.
    if (kind == HeaderKind::Current) {
      report.numbered = true;
      report.number = number;
    } else if (number_from_name) {
      report.numbered = true;
      report.number = *number_from_name;
    }
    // Tested here as well as in LoadProfileFiles, since the number of the journal in use is known
    // only from its header. The file is dropped without a report.
    if (report.numbered && options_.journals_below && report.number >= *options_.journals_below) return;
    // With min_number 7, journal 5 is listed as Stale and none of its records reach the table: the
    // snapshot the load rests on already covers them.
    if (report.numbered && report.number < min_number) {
      report.verdict = FileVerdict::Stale;
      Finish(report);
      return;
    }
    RecordScanner scanner(*source, kJournalHeaderSize, RecordScanner::Format::Journal, options_.verify_checksums);
    // A short header means the source has already given out, so there is nothing to scan. A header
    // of full length that fails its check does not stop the records after it from being taken.
    if (head.size() == kJournalHeaderSize) Take(scanner);
    const ScanDamage& damage = scanner.damage();
    report.records = damage.records;
    if (damage.read_error != 0) {
      MarkUnreadable(report, damage.Describe());
    } else if (kind == HeaderKind::Damaged) {
      report.verdict = FileVerdict::Damaged;
      // A journal is created with its header in one write, so a short one is damage, not a tear.
      report.detail = head.size() < kJournalHeaderSize ? "shorter than its header (" + std::to_string(head.size()) + " bytes)"
                                                       : "bad header";
      AddDetail(report.detail, damage.Describe());
    } else if (damage.Clean()) {
      report.verdict = FileVerdict::Intact;
    } else {
      // Without a damaged stretch the only trouble is an unfinished end, as a write cut short
      // leaves it; a damaged stretch makes the whole file Damaged.
      report.verdict = damage.stretches == 0 ? FileVerdict::TornTail : FileVerdict::Damaged;
      report.detail = damage.Describe();
    }
    Finish(report);
  }

  // True for a first-format journal already merged together with its snapshot; LoadProfileFiles
  // asks so that it is not read and reported twice.
  bool Consumed(const std::string& name) const { return consumed_.count(name) != 0; }

 private:
  // Null has two meanings: with an empty problem the file is not there and the report is left as
  // it was, otherwise the file is marked unreadable.
  std::unique_ptr<ByteSource> Open(const std::string& name, std::uint64_t* size, FileReport* report) {
    std::string problem;
    auto source = files_.Open(name, size, &problem);
    if (!source && !problem.empty()) MarkUnreadable(*report, problem);
    return source;
  }

  void MarkUnreadable(FileReport& report, const std::string& problem) {
    report.verdict = FileVerdict::Unreadable;
    report.detail = problem;
    load_.unreadable.push_back(report.name + ": " + problem);
  }

  void Take(RecordScanner& scanner) {
    DecodedRecord rec;
    // A run of writes to one key (a journal left by a killed game) finds its slot once.
    std::string last_key;
    // Points into the table and is good only until another key is added. That holds here, because
    // each Merge replaces it.
    StoredValue* slot = nullptr;
    while (scanner.Next(&rec)) {
      // Counts records that lose to a later value too, so last_write is the highest number seen,
      // not the highest one kept.
      load_.last_write = std::max(load_.last_write, rec.write_number);
      if (slot && rec.key == last_key) {
        // The same rule as ProfileTable::Merge, ties going to the record read last. If the slot
        // holds write 40 and the file goes on with 41 and then 39, 41 is taken and 39 is passed
        // over.
        if (slot->write_number <= rec.write_number) *slot = {rec.write_number, BitsOf(rec.value), TypeOf(rec.value)};
        continue;
      }
      slot = load_.table.Merge(rec.key, rec.value, rec.write_number);
      last_key.assign(rec.key);
    }
  }

  // Values of the first format carry no write number: they count as older than any write since.
  void TakeLegacy(const ValueMap& values) {
    // Merge replaces a slot only if its number is not above 0, so a value from write 3 stays,
    // while of two first-format values the one merged later wins.
    for (const auto& [key, value] : values) load_.table.Merge(key, value, 0);
  }

  void Finish(FileReport& report) { load_.files.push_back(report); }

  // A first-format snapshot with the first-format journal beside it: the journal in use, or the
  // numbered one it became when the current format took over.
  SnapshotRead ReadLegacyGeneration(std::string bytes, SnapshotRead& read) {
    read.report.legacy = true;
    std::string journal_name;
    for (const std::string& candidate : {std::string(kJournalFile), GenerationName(kJournalFile, read.header.generation)}) {
      std::uint64_t size = 0;
      std::string problem;
      // Opened through files_ directly, not through Open, so a candidate that fails here is not
      // put on the unreadable list.
      auto probe = files_.Open(candidate, &size, &problem);
      std::uint64_t number = 0;
      // Only the format matters at this point, so checksums are not asked for; LoadLegacyProfile
      // gets the option and judges the content.
      if (probe && ParseJournalHeader(ReadUpTo(*probe, kJournalHeaderSize), false, &number) == HeaderKind::Legacy) {
        journal_name = candidate;
        break;
      }
    }
    std::unique_ptr<ByteSource> journal;
    FileReport journal_report;
    journal_report.name = journal_name;
    journal_report.logical = std::string(kJournalFile);
    journal_report.legacy = true;
    if (!journal_name.empty()) {
      std::uint64_t size = 0;
      // A fresh source, because the probe has already read past the header.
      journal = Open(journal_name, &size, &journal_report);
      consumed_.insert(journal_name);
    }
    const LegacyLoad legacy = LoadLegacyProfile(bytes, journal.get(), options_.verify_checksums);
    TakeLegacy(legacy.values);
    read.report.verdict = legacy.snapshot;
    read.report.detail = legacy.snapshot_detail;
    read.report.records = legacy.snapshot_records;
    read.intact = legacy.snapshot == FileVerdict::Intact;
    // A damaged first-format snapshot gives no usable header, so its generation and floor are
    // ignored by LoadProfileFiles and its number is not reported.
    read.header_ok = read.intact;
    if (read.intact) {
      read.report.numbered = true;
      read.report.number = read.header.generation;
    }
    if (journal) {
      journal_report.verdict = legacy.journal;
      journal_report.detail = legacy.journal_detail;
      journal_report.records = legacy.journal_records;
      journal_report.numbered = true;
      // The journal belongs to this snapshot, so it takes the snapshot's generation as its number
      // and joins the chain check there.
      journal_report.number = read.header.generation;
      read.legacy_journal = journal_report;
    }
    return read;
  }

  ProfileFiles& files_;
  const LoadOptions& options_;
  ProfileLoad& load_;
  std::set<std::string> consumed_;
};

}  // namespace

ProfileLoad LoadProfileFiles(ProfileFiles& files, const LoadOptions& options) {
  ProfileLoad load;
  const ProfileListing listing = ListProfile(files.Names());
  Reader reader(files, options, load);
  auto record = [&load](const SnapshotRead& read) {
    load.files.push_back(read.report);
    if (read.legacy_journal) load.files.push_back(*read.legacy_journal);
  };

  // The snapshot in use, then, when it is not whole, the older generations newest first until
  // one is.
  SnapshotRead current;
  if (listing.snapshot) {
    current = reader.ReadSnapshot(std::string(kSnapshotFile));
    record(current);
  }
  std::optional<SnapshotRead> used;
  if (current.intact) {
    load.current_intact = true;
    load.current_generation = current.header.generation;
    load.base = current.header.generation;
    load.floor = current.header.floor;
  } else {
    // A header that checks out is believed even when the records after it are damaged; otherwise
    // there is no lower limit.
    const std::uint64_t floor = current.header_ok ? current.header.floor : 0;
    for (auto it = listing.older_snapshots.rbegin(); it != listing.older_snapshots.rend(); ++it) {
      // If the damaged snapshot is generation 9 with floor 4, generation 8 is tried, while 3 lies
      // below the floor and 9 or more cannot be older than the file it would stand in for.
      if (it->first < floor || (current.header_ok && it->first >= current.header.generation)) continue;
      // Even an older generation that proves damaged adds its readable records to the table; the
      // search just goes on after it.
      SnapshotRead older = reader.ReadSnapshot(it->second);
      record(older);
      if (older.intact) {
        used = older;
        break;
      }
    }
    load.floor = floor;
    if (used) {
      load.base = used->header.generation;
      load.floor = std::max(floor, used->header.floor);
    }
  }

  // The journals from the base on, oldest first, then the one in use.
  const std::uint64_t from = std::max(load.base, load.floor);
  for (const auto& [number, name] : listing.older_journals) {
    if (number < from || reader.Consumed(name)) continue;
    // The number in the name is enough to leave the file unopened.
    if (options.journals_below && number >= *options.journals_below) continue;
    reader.ReadJournal(name, number, from);
  }
  if (listing.journal && !reader.Consumed(std::string(kJournalFile))) reader.ReadJournal(std::string(kJournalFile), std::nullopt, from);
  if (listing.spare_journal) {
    // Made ready before it was handed over: without a record it was never used.
    reader.ReadJournal(std::string(kSpareJournalFile), std::nullopt, from);
    // ReadJournal may have added no report at all, so the last entry is checked by name before it
    // is dropped. An unreadable spare stays listed, since its record count says nothing about what
    // it holds.
    if (!load.files.empty() && load.files.back().name == kSpareJournalFile && load.files.back().records == 0 &&
        load.files.back().verdict != FileVerdict::Unreadable) {
      load.files.pop_back();
    }
  }

  // Every journal number from the base up to the one in use must be there; a journal after a
  // gap, or on a snapshot that is lost, rests on writes that are gone.
  std::set<std::uint64_t> numbers;
  std::optional<std::uint64_t> in_use;
  for (const FileReport& f : load.files) {
    if (f.logical == kSnapshotFile) {
      if (f.numbered) load.next_number = std::max(load.next_number, f.number + 1);
      continue;
    }
    if (!f.numbered) continue;
    load.next_number = std::max(load.next_number, f.number + 1);
    // Stale journals raise next_number above but take no part in the chain.
    if (f.verdict == FileVerdict::Stale) continue;
    numbers.insert(f.number);
    if (f.name == kJournalFile) in_use = f.number;
  }
  // Names count as well as reports, because files that were skipped still occupy their numbers. If
  // journal 12 was left out, next_number is at least 13 and a new file cannot collide with it.
  for (const auto& [number, name] : listing.older_journals) load.next_number = std::max(load.next_number, number + 1);
  for (const auto& [number, name] : listing.older_snapshots) load.next_number = std::max(load.next_number, number + 1);
  // The chain has to fill the numbers from `from` up to but not including `end`. The journal in
  // use is itself the end; without one, the end is one past the highest journal read, and with no
  // journals the range is empty and complete.
  const std::uint64_t end = options.journals_below ? *options.journals_below
                            : in_use               ? *in_use
                            : numbers.empty()      ? from
                                                   : *numbers.rbegin() + 1;
  std::optional<std::uint64_t> first_gap;
  std::uint64_t expected = from;
  for (const std::uint64_t n : numbers) {
    if (n < from || n >= end) continue;
    // With from 5 and journals 5, 6 and 8, where 8 is in use, end is 8 and expected stops at 7.
    // Since 7 is below 8 it is the first gap, and journal 8 becomes Orphaned.
    if (n != expected) break;
    ++expected;
  }
  if (expected < end) first_gap = expected;
  load.chain_complete = !first_gap;
  // A folder that holds only journals has not lost a base; there must be a snapshot listed, with
  // none of those read found whole.
  const bool base_lost = !used && !current.intact && (listing.snapshot || !listing.older_snapshots.empty());
  for (FileReport& f : load.files) {
    // Only the verdict changes, as the records are already in the table. Files with another
    // verdict keep it, since it says more about their own state.
    if (f.logical != kJournalFile || f.legacy || f.verdict != FileVerdict::Intact) continue;
    if (base_lost) {
      f.verdict = FileVerdict::Orphaned;
      f.detail = "its snapshot is missing or damaged";
    } else if (first_gap && f.numbered && f.number > *first_gap) {
      f.verdict = FileVerdict::Orphaned;
      f.detail = "journal " + std::to_string(*first_gap) + " before it is missing";
    }
  }

  // An older generation with a complete chain and no prefs.snapshot is not called a restore:
  // nothing was lost. PublishSnapshot can leave that state if it stops between its two renames on
  // a file system without hard links.
  if (used && ((listing.snapshot && !current.intact) || !load.chain_complete)) {
    load.restored = RestoreInfo{used->header.generation, used->report.created};
  }

  for (const FileReport& f : load.files) {
    if (f.name != kJournalFile) continue;
    load.journal_present = true;
    load.journal_numbered = f.numbered;
    load.journal_number = f.number;
    // Has to run after the pass that marks orphans, so that an empty journal behind a gap is not
    // written to further.
    load.journal_reusable = !f.legacy && f.verdict == FileVerdict::Intact && f.records == 0;
  }
  // A stale journal in use is in the list but was not read.
  if (listing.journal) load.journal_present = true;
  bool folds_pending = false;  // older journals the snapshot does not hold yet, or damage to repair
  for (const FileReport& f : load.files) {
    if (f.logical == kJournalFile && f.name != kJournalFile && f.verdict != FileVerdict::Stale && f.records > 0) folds_pending = true;
    // Files of the first format count as pending even when whole, so that the next snapshot brings
    // their values into the current format.
    if (MustSetAside(f.verdict) || f.legacy) folds_pending = true;
  }
  // A missing snapshot alone does not ask for a new one, so an empty folder is left as it is.
  load.needs_snapshot = (listing.snapshot && !current.intact) || folds_pending ||
                        (load.journal_present && !load.journal_reusable);
  return load;
}

// Runs the same Reader on a scratch load with default options. The minimum number 0 means that a
// journal is never Stale here, whatever snapshot lies beside it.
FileReport CheckProfileFile(ProfileFiles& files, const std::string& name) {
  ProfileLoad scratch;
  const LoadOptions options;
  Reader reader(files, options, scratch);
  const bool snapshot = name == kSnapshotFile || GenerationOf(kSnapshotFile, name);
  if (snapshot) return reader.ReadSnapshot(name).report;
  reader.ReadJournal(name, GenerationOf(kJournalFile, name), 0);
  if (!scratch.files.empty()) return scratch.files.back();
  // No report was added, as for a file that is not there, so the answer carries just the names and
  // the default verdict.
  FileReport missing;
  missing.name = name;
  missing.logical = std::string(kJournalFile);
  return missing;
}

LoadedProfile LoadProfile(const std::optional<std::string>& snapshot, const std::optional<std::string>& journal,
                          bool verify_checksums) {
  MemoryFiles files;
  if (snapshot) files.files[std::string(kSnapshotFile)] = *snapshot;
  if (journal) files.files[std::string(kJournalFile)] = *journal;
  LoadOptions options;
  options.verify_checksums = verify_checksums;
  ProfileLoad load = LoadProfileFiles(files, options);

  LoadedProfile out;
  out.values = load.table.ToValueMap();
  // next_number is one past the highest number seen, so 8 gives 7; the test keeps 0 from wrapping
  // round to the largest value.
  out.generation = std::max(load.base, load.next_number > 0 ? load.next_number - 1 : 0);
  // Named up front, so that the report of a file that was not given still says which one it is.
  out.snapshot.name = std::string(kSnapshotFile);
  out.journal.name = std::string(kJournalFile);
  for (const FileReport& f : load.files) {
    if (f.name == kSnapshotFile) out.snapshot = f;
    if (f.name == kJournalFile) {
      out.journal = f;
      out.journal_records = f.records;
    }
  }
  return out;
}

}  // namespace prefs
