#pragma once
// The files of a profile and their headers.
//
// Snapshot "prefs.snapshot": "SLPS" | u32 version 2 | u64 generation | u64 floor | i64 created
//   (Unix seconds) | u64 last write number | u32 record count | u32 CRC-32 of the 44 bytes before |
//   the records in ascending key order, each with its own checksum.
// Journal "prefs.journal": "SLPJ" | u32 version 2 | u64 number | u32 CRC-32 of those 16 bytes |
//   records appended one per write.
//
// Snapshot G holds everything written to journals numbered below G; journal J holds writes made
// after snapshot J began. The journal taken out of use when a new one starts keeps its bytes as
// "prefs.journal.gen-J", and the snapshot a new one replaces stays as "prefs.snapshot.gen-G",
// so two older generations and the journals after them are there to restore from. The next
// journal waits as "prefs.journal.next": records go into it from the moment it is handed over,
// before it is renamed, and a spare that holds no record is left over, not damage. A snapshot
// written from an imported profile sets its floor to its own generation: nothing older belongs to
// that profile.
//
// Version 1 (the first format) has a snapshot "SLPS" | u32 1 | u64 generation | u32 count | records
// | u32 CRC-32 of the whole file, and a journal with the same header as version 2; its records have
// no marker or write number. Both are still read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/profile_table.h"
#include "platform/prefs/value_map.h"

namespace prefs {

inline constexpr std::string_view kSnapshotFile = "prefs.snapshot";
inline constexpr std::string_view kJournalFile = "prefs.journal";
// The next journal, made ready by the worker with its header fsynced, so that starting it at a
// scene change costs the main thread no file-system call; renamed to kJournalFile once in use.
inline constexpr std::string_view kSpareJournalFile = "prefs.journal.next";
inline constexpr std::string_view kLockFile = "prefs.lock";
inline constexpr std::string_view kTempSuffix = ".tmp";
inline constexpr std::string_view kGenerationInfix = ".gen-";
inline constexpr std::string_view kDamagedInfix = ".damaged-";

inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::uint32_t kLegacyFormatVersion = 1;
inline constexpr std::size_t kSnapshotHeaderSize = 4 + 4 + 8 + 8 + 8 + 8 + 4 + 4;
inline constexpr std::size_t kLegacySnapshotHeaderSize = 4 + 4 + 8 + 4;
inline constexpr std::size_t kJournalHeaderSize = 4 + 4 + 8 + 4;

struct SnapshotHeader {
  std::uint64_t generation = 0;
  std::uint64_t floor = 0;
  std::int64_t created = 0;  // Unix seconds
  std::uint64_t last_write = 0;
  std::uint32_t count = 0;
};

enum class HeaderKind { Current, Legacy, Damaged };

std::string EncodeSnapshotHeader(const SnapshotHeader& header);
// Current: every field read and checked. Legacy: a version 1 snapshot (only the generation and
// count are set). Damaged: neither.
HeaderKind ParseSnapshotHeader(std::string_view bytes, bool verify_checksum, SnapshotHeader* out);

std::string EncodeJournalHeader(std::uint64_t number);
HeaderKind ParseJournalHeader(std::string_view bytes, bool verify_checksum, std::uint64_t* number);

// The whole snapshot of `table`, in chunks of about a megabyte handed to `sink` (false from the
// sink stops it). Keys longer than a record can hold are left out: the store keeps them in memory
// only. The header's count is filled in.
bool EncodeSnapshotTo(SnapshotHeader header, const ProfileTable& table,
                      const std::function<bool(std::string_view)>& sink);
// In one string, every record carrying `write_number`: for tests and the fuzzer.
std::string EncodeSnapshot(std::uint64_t generation, const ValueMap& values, std::uint64_t write_number = 0);

// "prefs.snapshot.gen-7"; the number of such a name, or nothing.
std::string GenerationName(std::string_view file, std::uint64_t number);
std::optional<std::uint64_t> GenerationOf(std::string_view file, std::string_view name);

}  // namespace prefs
