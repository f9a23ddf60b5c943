#pragma once
// The byte form of one stored value, shared by the snapshot and the journal.
//
//   u16 key length | u8 type (1 int, 2 float) | key bytes | u32 value bits | u32 CRC-32 of the bytes before
//
// Every number is little-endian. A float is kept as its 32 bits, so -0.0, infinities and NaN
// payloads come back exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace prefs {

inline constexpr std::size_t kMaxKeyBytes = 0xFFFF;
inline constexpr std::size_t kRecordOverhead = 2 + 1 + 4 + 4;

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

std::uint32_t FloatBits(float value);
float FloatFromBits(std::uint32_t bits);
// Same type and same bits: what "unchanged" means for a stored value.
bool SameValue(const Value& a, const Value& b);

void PutU16(std::string& out, std::uint16_t v);
void PutU32(std::string& out, std::uint32_t v);
void PutU64(std::string& out, std::uint64_t v);
std::uint16_t GetU16(const char* p);
std::uint32_t GetU32(const char* p);
std::uint64_t GetU64(const char* p);

// Appends one record; the key must be at most kMaxKeyBytes long.
void AppendRecord(std::string& out, std::string_view key, const Value& value);

enum class DecodeStatus { Ok, Incomplete, Corrupt };

struct DecodedRecord {
  std::string_view key;
  Value value;
  std::size_t size = 0;  // bytes the record took
};

// Decodes the record at the start of `bytes`. Incomplete: the bytes end inside the record.
// `verify_checksum` is false only for the fuzzer, so mutations reach the code behind the check.
DecodeStatus DecodeRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out);

}  // namespace prefs
