#pragma once
// Profiles written by the first format: the snapshot trusted only whole (one checksum over the
// file), the journal read up to its first bad record and applied only on the snapshot of its own
// generation. What loads is written again in the current format by the next snapshot.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/prefs/load_report.h"
#include "platform/prefs/record_scanner.h"
#include "platform/prefs/value_map.h"

namespace prefs {

struct LegacyLoad {
  ValueMap values;
  std::uint64_t generation = 0;  // highest generation seen in either file
  FileVerdict snapshot = FileVerdict::Missing;
  std::string snapshot_detail;
  std::size_t snapshot_records = 0;
  FileVerdict journal = FileVerdict::Missing;
  std::string journal_detail;
  std::size_t journal_records = 0;
};

// `snapshot`: the whole file (nullopt: none). `journal`: its bytes from the start, or nullptr.
LegacyLoad LoadLegacyProfile(const std::optional<std::string>& snapshot, ByteSource* journal, bool verify_checksums);

}  // namespace prefs
