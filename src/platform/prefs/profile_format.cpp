#include "platform/prefs/profile_format.h"

#include "platform/prefs/record_codec.h"

namespace prefs {

std::string EncodeSnapshot(std::uint64_t generation, const ValueMap& values) {
  std::string out = "SLPS";
  PutU32(out, kFormatVersion);
  PutU64(out, generation);
  const std::size_t count_at = out.size();
  PutU32(out, 0);
  std::uint32_t count = 0;
  for (const auto& [key, value] : values) {
    if (key.size() > kMaxKeyBytes) continue;
    AppendRecord(out, key, value);
    ++count;
  }
  std::string count_bytes;
  PutU32(count_bytes, count);
  out.replace(count_at, 4, count_bytes);
  PutU32(out, Crc32(out));
  return out;
}

std::string EncodeJournalHeader(std::uint64_t generation) {
  std::string out = "SLPJ";
  PutU32(out, kFormatVersion);
  PutU64(out, generation);
  PutU32(out, Crc32(out));
  return out;
}

}  // namespace prefs
