/*
 * Turns values into record bytes and back, for the current format and the first one. Writing goes
 * through AppendRecord, which lays out the fields with the Put functions and closes with a
 * checksum. Reading goes through one of the two decoders, which check the type byte, the length
 * and, when asked, the checksum before they fill the result. No state is kept between calls, and
 * the numbers are built by shifts, so the bytes do not depend on the machine's byte order.
 */
#include "platform/prefs/record_codec.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <cstring>

namespace prefs {

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  // ISA-L's folding CRC: the same sums as zlib's crc32, several times faster on short records.
  return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Compares bits and not numbers: 0.0 and -0.0 differ, while a NaN equals itself when its payload
// is the same. The type has to be compared too, as int 0 and float 0.0 have the same 32 bits.
bool SameValue(const Value& a, const Value& b) { return TypeOf(a) == TypeOf(b) && BitsOf(a) == BitsOf(b); }

std::uint8_t TypeOf(const Value& value) { return std::holds_alternative<std::int32_t>(value) ? kTypeInt : kTypeFloat; }

std::uint32_t BitsOf(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return static_cast<std::uint32_t>(*i);
  return FloatBits(std::get<float>(value));
}

Value ValueFrom(std::uint8_t type, std::uint32_t bits) {
  if (type == kTypeInt) return static_cast<std::int32_t>(bits);
  return FloatFromBits(bits);
}

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint16_t GetU16(const char* p) {
  // Through unsigned char, since a plain char of 0x80 or more may be negative and would set the
  // high bits of the result.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}
std::uint32_t GetU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
std::uint64_t GetU64(const char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void AppendRecord(std::string& out, std::string_view key, const Value& value, std::uint64_t write_number) {
  // out may already hold other records, so the checksum starts at this one's first byte.
  const std::size_t start = out.size();
  out.append(kRecordMarker, sizeof kRecordMarker);
  PutU16(out, static_cast<std::uint16_t>(key.size()));
  out.push_back(static_cast<char>(TypeOf(value)));
  PutU64(out, write_number);
  out.append(key);
  PutU32(out, BitsOf(value));
  PutU32(out, Crc32(std::string_view(out).substr(start)));
}

DecodeStatus DecodeRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out) {
  const std::size_t marker_bytes = std::min(bytes.size(), sizeof kRecordMarker);
  // A buffer shorter than the marker is compared as far as it goes: a matching start is
  // Incomplete, a differing one Corrupt.
  if (std::memcmp(bytes.data(), kRecordMarker, marker_bytes) != 0) return DecodeStatus::Corrupt;
  if (bytes.size() < kRecordHeadBytes) return DecodeStatus::Incomplete;
  const std::size_t key_size = GetU16(bytes.data() + 4);
  const auto type = static_cast<std::uint8_t>(bytes[6]);
  if (type != kTypeInt && type != kTypeFloat) return DecodeStatus::Corrupt;
  const std::size_t size = kRecordOverhead + key_size;
  if (bytes.size() < size) return DecodeStatus::Incomplete;
  // A 4-byte key gives size 23 + 4 = 27: the value bits are at 19 and the checksum, over bytes 0
  // to 22, is at 23.
  const std::size_t body = size - 4;
  if (verify_checksum && Crc32(bytes.substr(0, body)) != GetU32(bytes.data() + body)) return DecodeStatus::Corrupt;
  out->write_number = GetU64(bytes.data() + 7);
  // A view into bytes, not a copy: it lasts as long as the caller's buffer stays put.
  out->key = bytes.substr(kRecordHeadBytes, key_size);
  out->value = ValueFrom(type, GetU32(bytes.data() + kRecordHeadBytes + key_size));
  out->size = size;
  return DecodeStatus::Ok;
}

DecodeStatus DecodeLegacyRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out) {
  if (bytes.size() < 3) return DecodeStatus::Incomplete;
  const std::size_t key_size = GetU16(bytes.data());
  const auto type = static_cast<std::uint8_t>(bytes[2]);
  if (type != kTypeInt && type != kTypeFloat) return DecodeStatus::Corrupt;
  const std::size_t size = kLegacyRecordOverhead + key_size;
  if (bytes.size() < size) return DecodeStatus::Incomplete;
  const std::size_t body = size - 4;
  if (verify_checksum && Crc32(bytes.substr(0, body)) != GetU32(bytes.data() + body)) return DecodeStatus::Corrupt;
  out->write_number = 0;
  out->key = bytes.substr(3, key_size);
  out->value = ValueFrom(type, GetU32(bytes.data() + 3 + key_size));
  out->size = size;
  return DecodeStatus::Ok;
}

}  // namespace prefs
