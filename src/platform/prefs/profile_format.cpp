/*
 * Converts snapshot and journal headers, and the names of older generations, to their stored form
 * and back. The encoders append fields in file order and end with a checksum of what precedes it;
 * the parsers read the same fields at fixed offsets, so a change of layout has to be made on both
 * sides. EncodeSnapshotTo joins a header and a table's records into one stream of chunks, and
 * EncodeSnapshot gathers that stream into a string.
 */
#include "platform/prefs/profile_format.h"

#include <charconv>

#include "platform/prefs/record_codec.h"

namespace prefs {

std::string EncodeSnapshotHeader(const SnapshotHeader& header) {
  std::string out = "SLPS";
  PutU32(out, kFormatVersion);
  PutU64(out, header.generation);
  PutU64(out, header.floor);
  PutU64(out, static_cast<std::uint64_t>(header.created));
  PutU64(out, header.last_write);
  PutU32(out, header.count);
  // The argument is computed before the call appends, so the checksum covers the 44 bytes already
  // in `out` and not itself.
  PutU32(out, Crc32(out));
  return out;
}

// When the result is Damaged, `*out` is left untouched.
HeaderKind ParseSnapshotHeader(std::string_view bytes, bool verify_checksum, SnapshotHeader* out) {
  if (bytes.size() < 8 || bytes.substr(0, 4) != "SLPS") return HeaderKind::Damaged;
  const std::uint32_t version = GetU32(bytes.data() + 4);
  // The first format's checksum stands at the end of the whole file, out of this parser's reach,
  // so `verify_checksum` has no effect on it. A version 1 header shorter than 20 bytes falls
  // through to the version test below and is Damaged.
  if (version == kLegacyFormatVersion && bytes.size() >= kLegacySnapshotHeaderSize) {
    *out = {};
    out->generation = GetU64(bytes.data() + 8);
    out->count = GetU32(bytes.data() + 16);
    return HeaderKind::Legacy;
  }
  if (version != kFormatVersion || bytes.size() < kSnapshotHeaderSize) return HeaderKind::Damaged;
  // 48 - 4 = 44: the bytes under the checksum, and also the offset where it is stored.
  const std::size_t body = kSnapshotHeaderSize - 4;
  if (verify_checksum && Crc32(bytes.substr(0, body)) != GetU32(bytes.data() + body)) return HeaderKind::Damaged;
  out->generation = GetU64(bytes.data() + 8);
  out->floor = GetU64(bytes.data() + 16);
  out->created = static_cast<std::int64_t>(GetU64(bytes.data() + 24));
  out->last_write = GetU64(bytes.data() + 32);
  out->count = GetU32(bytes.data() + 40);
  return HeaderKind::Current;
}

std::string EncodeJournalHeader(std::uint64_t number) {
  std::string out = "SLPJ";
  PutU32(out, kFormatVersion);
  PutU64(out, number);
  PutU32(out, Crc32(out));
  return out;
}

HeaderKind ParseJournalHeader(std::string_view bytes, bool verify_checksum, std::uint64_t* number) {
  if (bytes.size() < kJournalHeaderSize || bytes.substr(0, 4) != "SLPJ") return HeaderKind::Damaged;
  const std::uint32_t version = GetU32(bytes.data() + 4);
  // Both versions share one header layout, so they take the same path and differ only in the kind
  // returned.
  if (version != kFormatVersion && version != kLegacyFormatVersion) return HeaderKind::Damaged;
  if (verify_checksum && Crc32(bytes.substr(0, 16)) != GetU32(bytes.data() + 16)) return HeaderKind::Damaged;
  *number = GetU64(bytes.data() + 8);
  return version == kFormatVersion ? HeaderKind::Current : HeaderKind::Legacy;
}

// The count stands in the header, ahead of the records, so the table is walked twice. Both walks
// must use the same key-length test, or the count would disagree with the records that follow.
bool EncodeSnapshotTo(SnapshotHeader header, const ProfileTable& table,
                      const std::function<bool(std::string_view)>& sink) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  header.count = 0;
  table.ForEach([&header](std::string_view key, const StoredValue&) {
    if (key.size() <= kMaxKeyBytes) ++header.count;
  });
  std::string chunk = EncodeSnapshotHeader(header);
  // A chunk is handed over once it reaches 1,048,576 bytes, so it can pass that mark by up to one
  // record; the reserve leaves room for it.
  chunk.reserve(kChunk + kMaxRecordBytes);
  bool ok = true;
  table.ForEach([&](std::string_view key, const StoredValue& stored) {
    if (!ok || key.size() > kMaxKeyBytes) return;
    AppendRecord(chunk, key, ValueOf(stored), stored.write_number);
    if (chunk.size() >= kChunk) {
      // The view is good only during the call, since the chunk is cleared next. After a refusal
      // the walk goes on but adds nothing.
      ok = sink(chunk);
      chunk.clear();
    }
  });
  // An empty table still sends its header here.
  return ok && (chunk.empty() || sink(chunk));
}

// `created` stays 0 instead of taking the clock, so the header depends on the arguments alone.
std::string EncodeSnapshot(std::uint64_t generation, const ValueMap& values, std::uint64_t write_number) {
  ProfileTable table;
  for (const auto& [key, value] : values) table.Merge(key, value, write_number);
  SnapshotHeader header;
  header.generation = generation;
  header.last_write = write_number;
  std::string out;
  EncodeSnapshotTo(header, table, [&out](std::string_view chunk) {
    out.append(chunk);
    return true;
  });
  return out;
}

std::string GenerationName(std::string_view file, std::uint64_t number) {
  std::string name(file);
  name += kGenerationInfix;
  name += std::to_string(number);
  return name;
}

std::optional<std::uint64_t> GenerationOf(std::string_view file, std::string_view name) {
  if (!name.starts_with(file) || name.substr(file.size()).find(kGenerationInfix) != 0) return std::nullopt;
  const std::string_view digits = name.substr(file.size() + kGenerationInfix.size());
  std::uint64_t number = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars must use up the whole rest of the name: "7.tmp" stops at the dot and is refused, as
  // is a number too big for 64 bits.
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
  if (GenerationName(file, number) != name) return std::nullopt;  // leading zeros: not ours
  return number;
}

}  // namespace prefs
