/*
 * Loads the snapshot into a map, then lays the journal's records over it in file order, and gives
 * each file its own verdict. Trouble in one file does not stop the load: a damaged snapshot
 * contributes nothing and the journal is then applied to an empty map, while a refused journal
 * leaves the snapshot's values as they are. The journal is judged against the snapshot's
 * generation, so the snapshot has to be read first.
 */
#include "platform/prefs/legacy_profile.h"

#include <string_view>

#include "platform/prefs/profile_format.h"
#include "platform/prefs/record_codec.h"

namespace prefs {
namespace {

struct SnapshotResult {
  bool ok = false;
  std::uint64_t generation = 0;
  ValueMap values;
  std::string problem;
};

// Values read before a failure stay in the result, so they count only when ok is true.
SnapshotResult ReadSnapshot(std::string_view bytes, bool verify) {
  SnapshotResult r;
  // The 4 is the checksum at the end. This test also keeps the subtraction below from wrapping on
  // a tiny file.
  if (bytes.size() < kLegacySnapshotHeaderSize + 4) {
    r.problem = "shorter than its header (" + std::to_string(bytes.size()) + " bytes)";
    return r;
  }
  if (bytes.substr(0, 4) != "SLPS" || GetU32(bytes.data() + 4) != kLegacyFormatVersion) {
    r.problem = "unknown header";
    return r;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (verify && Crc32(body) != GetU32(bytes.data() + body.size())) {
    r.problem = "file checksum mismatch";
    return r;
  }
  r.generation = GetU64(bytes.data() + 8);
  const std::uint32_t count = GetU32(bytes.data() + 16);
  std::size_t pos = kLegacySnapshotHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    DecodedRecord rec;
    if (DecodeLegacyRecord(body.substr(pos), verify, &rec) != DecodeStatus::Ok) {
      r.problem = "bad record " + std::to_string(i) + " at byte " + std::to_string(pos);
      return r;
    }
    // Keys are written in ascending order, once each; anything else was not written by us.
    if (!r.values.empty() && !(std::prev(r.values.end())->first < rec.key)) {
      r.problem = "keys out of order at byte " + std::to_string(pos);
      return r;
    }
    // The key check above makes the end the right place, so the hint spares a search of the map.
    r.values.emplace_hint(r.values.end(), std::string(rec.key), rec.value);
    pos += rec.size;
  }
  if (pos != body.size()) {
    r.problem = "record count does not match its length";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace

LegacyLoad LoadLegacyProfile(const std::optional<std::string>& snapshot, ByteSource* journal, bool verify) {
  LegacyLoad out;
  bool have_snapshot = false;
  std::uint64_t snapshot_generation = 0;
  if (snapshot) {
    SnapshotResult s = ReadSnapshot(*snapshot, verify);
    if (s.ok) {
      have_snapshot = true;
      snapshot_generation = s.generation;
      out.generation = s.generation;
      out.values = std::move(s.values);
      out.snapshot_records = out.values.size();
      out.snapshot = FileVerdict::Intact;
    } else {
      out.snapshot = FileVerdict::Damaged;
      out.snapshot_detail = std::move(s.problem);
    }
  }
  if (!journal) return out;

  std::string header(kJournalHeaderSize, '\0');
  std::size_t got = 0;
  while (got < header.size()) {
    const long n = journal->Read(header.data() + got, header.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  header.resize(got);
  if (header.size() < kJournalHeaderSize) {
    // A journal is created with its header in one write, so a short one is damage, not a tear.
    out.journal = FileVerdict::Damaged;
    out.journal_detail = "shorter than its header (" + std::to_string(header.size()) + " bytes)";
    return out;
  }
  std::uint64_t generation = 0;
  if (ParseJournalHeader(header, verify, &generation) != HeaderKind::Legacy) {
    out.journal = FileVerdict::Damaged;
    out.journal_detail = "bad header";
    return out;
  }
  // With a snapshot of generation 5, a journal of 4 is stale, one of 6 is damaged, and only one of
  // 5 is applied. Without a usable snapshot no generation is turned away.
  if (have_snapshot && generation < snapshot_generation) {
    out.journal = FileVerdict::Stale;
    return out;
  }
  if (have_snapshot && generation > snapshot_generation) {
    out.journal = FileVerdict::Damaged;
    out.journal_detail = "generation " + std::to_string(generation) + " is newer than the snapshot's " +
                         std::to_string(snapshot_generation);
    return out;
  }
  // Matters only without a snapshot, when the value is still 0; with one, both are equal here.
  if (generation > out.generation) out.generation = generation;

  RecordScanner scanner(*journal, kJournalHeaderSize, RecordScanner::Format::Legacy, verify);
  DecodedRecord rec;
  while (scanner.Next(&rec)) {
    // A later record for a key replaces the earlier value, so the last write wins.
    auto it = out.values.find(rec.key);
    if (it == out.values.end()) out.values.emplace(std::string(rec.key), rec.value);
    else it->second = rec.value;
  }
  const ScanDamage& damage = scanner.damage();
  out.journal_records = damage.records;
  // The order decides: a read error outranks damage, and a torn end is reported as such only when
  // there are no damaged stretches. Orphaned is left for a clean journal, so a torn one without a
  // snapshot gets the torn verdict.
  if (damage.read_error != 0) {
    out.journal = FileVerdict::Unreadable;
  } else if (damage.torn && damage.stretches == 0) {
    out.journal = FileVerdict::TornTail;
  } else if (!damage.Clean()) {
    out.journal = FileVerdict::Damaged;
  } else {
    out.journal = have_snapshot ? FileVerdict::Intact : FileVerdict::Orphaned;
    if (!have_snapshot) out.journal_detail = "its snapshot is missing or damaged";
    return out;
  }
  out.journal_detail = damage.Describe();
  return out;
}

}  // namespace prefs
