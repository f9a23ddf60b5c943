#include "platform/prefs/profile_loader.h"

#include <string_view>

#include "platform/prefs/record_codec.h"

namespace prefs {
namespace {

struct SnapshotResult {
  bool ok = false;
  std::uint64_t generation = 0;
  ValueMap values;
  std::string problem;
};

SnapshotResult ReadSnapshot(std::string_view bytes, bool verify) {
  SnapshotResult r;
  if (bytes.size() < kSnapshotHeaderSize + 4) {
    r.problem = "shorter than its header (" + std::to_string(bytes.size()) + " bytes)";
    return r;
  }
  if (bytes.substr(0, 4) != "SLPS" || GetU32(bytes.data() + 4) != kFormatVersion) {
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
  std::size_t pos = kSnapshotHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    DecodedRecord rec;
    if (DecodeRecord(body.substr(pos), verify, &rec) != DecodeStatus::Ok) {
      r.problem = "bad record " + std::to_string(i) + " at byte " + std::to_string(pos);
      return r;
    }
    // Keys are written in ascending order, once each; anything else was not written by us.
    if (!r.values.empty() && !(std::prev(r.values.end())->first < rec.key)) {
      r.problem = "keys out of order at byte " + std::to_string(pos);
      return r;
    }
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

LoadedProfile LoadProfile(const std::optional<std::string>& snapshot,
                          const std::optional<std::string>& journal, bool verify_checksums) {
  LoadedProfile out;
  bool have_snapshot = false;
  std::uint64_t snapshot_generation = 0;
  if (snapshot) {
    SnapshotResult s = ReadSnapshot(*snapshot, verify_checksums);
    if (s.ok) {
      have_snapshot = true;
      snapshot_generation = s.generation;
      out.generation = s.generation;
      out.values = std::move(s.values);
      out.snapshot.verdict = FileVerdict::Intact;
    } else {
      out.snapshot = {FileVerdict::Damaged, std::move(s.problem)};
    }
  }
  if (!journal) return out;

  const std::string_view bytes = *journal;
  if (bytes.size() < kJournalHeaderSize) {
    // A journal is created with its header in one write, so a short one is damage, not a tear.
    out.journal = {FileVerdict::Damaged, "shorter than its header (" + std::to_string(bytes.size()) + " bytes)"};
    return out;
  }
  if (bytes.substr(0, 4) != "SLPJ" || GetU32(bytes.data() + 4) != kFormatVersion ||
      (verify_checksums && Crc32(bytes.substr(0, 16)) != GetU32(bytes.data() + 16))) {
    out.journal = {FileVerdict::Damaged, "bad header"};
    return out;
  }
  const std::uint64_t generation = GetU64(bytes.data() + 8);
  if (have_snapshot && generation < snapshot_generation) {
    out.journal.verdict = FileVerdict::Stale;
    return out;
  }
  if (have_snapshot && generation > snapshot_generation) {
    out.journal = {FileVerdict::Damaged, "generation " + std::to_string(generation) +
                                             " is newer than the snapshot's " + std::to_string(snapshot_generation)};
    return out;
  }
  if (generation > out.generation) out.generation = generation;

  std::size_t pos = kJournalHeaderSize;
  while (pos < bytes.size()) {
    DecodedRecord rec;
    const DecodeStatus status = DecodeRecord(bytes.substr(pos), verify_checksums, &rec);
    if (status == DecodeStatus::Incomplete) {
      out.journal = {FileVerdict::TornTail, "ends inside a record at byte " + std::to_string(pos) + " (" +
                                                std::to_string(bytes.size() - pos) + " bytes dropped)"};
      return out;
    }
    if (status == DecodeStatus::Corrupt) {
      out.journal = {FileVerdict::Damaged, "record at byte " + std::to_string(pos) + " failed its check (" +
                                               std::to_string(bytes.size() - pos) + " bytes dropped)"};
      return out;
    }
    auto it = out.values.find(rec.key);
    if (it == out.values.end()) out.values.emplace(std::string(rec.key), rec.value);
    else it->second = rec.value;
    ++out.journal_records;
    pos += rec.size;
  }
  out.journal.verdict = have_snapshot ? FileVerdict::Intact : FileVerdict::Orphaned;
  if (!have_snapshot) out.journal.detail = "its snapshot is missing or damaged";
  return out;
}

}  // namespace prefs
