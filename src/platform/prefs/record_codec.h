#pragma once
// The byte form of one stored value, shared by the snapshot and the journal.
//
//   u32 marker (bytes C1 F5 50 52) | u16 key length | u8 type (1 int, 2 float) | u64 write number |
//   key bytes | u32 value bits | u32 CRC-32 of every byte before it, marker included
//
// Every number is little-endian. The marker lets a reader that met a damaged record find the next
// one (its first two bytes never occur in UTF-8 text); the write number orders the records of all
// files, so a value is never taken over a newer one whatever order the files are read in. A float
// is kept as its 32 bits, so -0.0, infinities and NaN payloads come back exactly.
//
// Profiles written by the first format have neither marker nor write number:
//   u16 key length | u8 type | key bytes | u32 value bits | u32 CRC-32 of the bytes before
// They are still read (DecodeLegacyRecord) and written again in this form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace prefs {

inline constexpr std::size_t kMaxKeyBytes = 0xFFFF;
inline constexpr char kRecordMarker[4] = {'\xC1', '\xF5', 'P', 'R'};
inline constexpr std::size_t kRecordHeadBytes = 4 + 2 + 1 + 8;  // marker to write number
inline constexpr std::size_t kRecordOverhead = kRecordHeadBytes + 4 + 4;
inline constexpr std::size_t kMaxRecordBytes = kRecordOverhead + kMaxKeyBytes;
inline constexpr std::size_t kLegacyRecordOverhead = 2 + 1 + 4 + 4;
// A journal record never straddles a boundary of this many bytes: before one that would, zeros
// fill the rest of the page. A kill can stop a write(2) between two pages, but never inside one,
// so no record is ever left half written by a killed game.
inline constexpr std::size_t kJournalPageBytes = 4096;

// CRC-32 (the zlib and gzip polynomial), `crc` continuing an earlier one.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

std::uint32_t FloatBits(float value);
float FloatFromBits(std::uint32_t bits);
// Same type and same bits: what "unchanged" means for a stored value.
bool SameValue(const Value& a, const Value& b);

inline constexpr std::uint8_t kTypeInt = 1;
inline constexpr std::uint8_t kTypeFloat = 2;
// A value as its type byte and 32 bits, the form records and the profile table keep.
std::uint8_t TypeOf(const Value& value);
std::uint32_t BitsOf(const Value& value);
Value ValueFrom(std::uint8_t type, std::uint32_t bits);

void PutU16(std::string& out, std::uint16_t v);
void PutU32(std::string& out, std::uint32_t v);
void PutU64(std::string& out, std::uint64_t v);
std::uint16_t GetU16(const char* p);
std::uint32_t GetU32(const char* p);
std::uint64_t GetU64(const char* p);

// Appends one record; the key must be at most kMaxKeyBytes long.
void AppendRecord(std::string& out, std::string_view key, const Value& value, std::uint64_t write_number);

enum class DecodeStatus { Ok, Incomplete, Corrupt };

struct DecodedRecord {
  std::string_view key;
  Value value;
  std::uint64_t write_number = 0;  // 0 for records of the first format
  std::size_t size = 0;            // bytes the record took
};

// Decodes the record at the start of `bytes`. Incomplete: the bytes end inside what is so far a
// well-formed record. `verify_checksum` is false only for the fuzzer, so mutations reach the code
// behind the check.
DecodeStatus DecodeRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out);
DecodeStatus DecodeLegacyRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out);

}  // namespace prefs
