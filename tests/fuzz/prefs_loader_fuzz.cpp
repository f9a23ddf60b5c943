// Fuzzes the profile loader from memory; it never touches a profile folder.
// Input: u16 snapshot length (little-endian), the snapshot bytes, then the journal bytes.
// Checksums are skipped so mutations reach the parsing behind them; a second pass with them
// checked runs the checksum paths, and what loads must re-encode exactly.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_loader.h"
#include "platform/prefs/record_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t snapshot_size = prefs::GetU16(bytes);
  std::optional<std::string> snapshot, journal;
  const std::size_t rest = size - 2;
  if (snapshot_size != 0xFFFF) snapshot = std::string(bytes + 2, snapshot_size < rest ? snapshot_size : rest);
  const std::size_t used = snapshot ? snapshot->size() : 0;
  if (used < rest) journal = std::string(bytes + 2 + used, rest - used);

  const prefs::LoadedProfile loose = prefs::LoadProfile(snapshot, journal, false);
  prefs::LoadProfile(snapshot, journal, true);

  // Whatever loads is a profile we can write and read back unchanged.
  const std::string rewritten = prefs::EncodeSnapshot(loose.generation + 1, loose.values);
  const prefs::LoadedProfile again = prefs::LoadProfile(rewritten, std::nullopt, true);
  if (again.snapshot.verdict != prefs::FileVerdict::Intact) __builtin_trap();
  std::size_t storable = 0;
  for (const auto& [key, value] : loose.values) {
    if (key.size() > prefs::kMaxKeyBytes) continue;
    ++storable;
    const auto it = again.values.find(key);
    if (it == again.values.end() || !prefs::SameValue(it->second, value)) __builtin_trap();
  }
  if (again.values.size() != storable) __builtin_trap();
  return 0;
}
