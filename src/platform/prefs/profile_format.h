#pragma once
// The two files of a profile and their headers.
//
// Snapshot "prefs.snapshot": "SLPS" | u32 version | u64 generation | u32 record count |
//   records in strictly ascending key order | u32 CRC-32 of every byte before it.
// Journal "prefs.journal": "SLPJ" | u32 version | u64 generation | u32 CRC-32 of those 16 bytes |
//   records appended one per write.
// A journal belongs to the snapshot of the same generation; an older one was folded into the
// snapshot already by a compaction that stopped before replacing it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/value_map.h"

namespace prefs {

inline constexpr std::string_view kSnapshotFile = "prefs.snapshot";
inline constexpr std::string_view kJournalFile = "prefs.journal";
inline constexpr std::string_view kLockFile = "prefs.lock";
inline constexpr std::string_view kTempSuffix = ".tmp";

inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kSnapshotHeaderSize = 4 + 4 + 8 + 4;
inline constexpr std::size_t kJournalHeaderSize = 4 + 4 + 8 + 4;

// Keys longer than a record can hold are left out; the store keeps them in memory only.
std::string EncodeSnapshot(std::uint64_t generation, const ValueMap& values);
std::string EncodeJournalHeader(std::uint64_t generation);

}  // namespace prefs
