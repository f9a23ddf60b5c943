#pragma once
// The player's whole profile: 32-bit ints and floats under string keys, durable across kills.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace prefs {

using Value = std::variant<std::int32_t, float>;
using LogSink = std::function<void(const std::string&)>;

enum class Access { ReadWrite, ReadOnly };

class PrefStore {
 public:
  // Opens (creating when missing) the store kept in `folder`. ReadWrite takes the profile lock;
  // nullptr with `*error` set when the store cannot be opened (another process holds the lock).
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& folder, Access access,
                                         LogSink log, std::string* error);
  // A store with no file behind it, for tests of game code.
  static std::unique_ptr<PrefStore> InMemory();

  virtual ~PrefStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;

  // Makes every returned write durable on disk now (scene change, quit).
  virtual void Sync() = 0;
  // Every key with its value, sorted by key.
  virtual std::map<std::string, Value, std::less<>> Entries() const = 0;
};

}  // namespace prefs
