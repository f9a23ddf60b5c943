#include "platform/prefs/record_codec.h"

#include <array>
#include <cstring>

namespace prefs {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

constexpr std::uint8_t kTypeInt = 1;
constexpr std::uint8_t kTypeFloat = 2;

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  for (unsigned char b : bytes) crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return ~crc;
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

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* i = std::get_if<std::int32_t>(&a)) return *i == std::get<std::int32_t>(b);
  return FloatBits(std::get<float>(a)) == FloatBits(std::get<float>(b));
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

void AppendRecord(std::string& out, std::string_view key, const Value& value) {
  const std::size_t start = out.size();
  PutU16(out, static_cast<std::uint16_t>(key.size()));
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    out.push_back(static_cast<char>(kTypeInt));
    out.append(key);
    PutU32(out, static_cast<std::uint32_t>(*i));
  } else {
    out.push_back(static_cast<char>(kTypeFloat));
    out.append(key);
    PutU32(out, FloatBits(std::get<float>(value)));
  }
  PutU32(out, Crc32(std::string_view(out).substr(start)));
}

DecodeStatus DecodeRecord(std::string_view bytes, bool verify_checksum, DecodedRecord* out) {
  if (bytes.size() < 3) return DecodeStatus::Incomplete;
  const std::size_t key_size = GetU16(bytes.data());
  const auto type = static_cast<std::uint8_t>(bytes[2]);
  if (type != kTypeInt && type != kTypeFloat) return DecodeStatus::Corrupt;
  const std::size_t size = kRecordOverhead + key_size;
  if (bytes.size() < size) return DecodeStatus::Incomplete;
  const std::size_t body = size - 4;
  if (verify_checksum && Crc32(bytes.substr(0, body)) != GetU32(bytes.data() + body)) {
    return DecodeStatus::Corrupt;
  }
  out->key = bytes.substr(3, key_size);
  const std::uint32_t bits = GetU32(bytes.data() + 3 + key_size);
  if (type == kTypeInt) out->value = static_cast<std::int32_t>(bits);
  else out->value = FloatFromBits(bits);
  out->size = size;
  return DecodeStatus::Ok;
}

}  // namespace prefs
