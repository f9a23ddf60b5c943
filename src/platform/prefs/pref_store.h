#pragma once
// The player's whole profile: 32-bit ints and floats under string keys, durable across kills.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace prefs {

using Value = std::variant<std::int32_t, float>;
using LogSink = std::function<void(const std::string&)>;

enum class Access { ReadWrite, ReadOnly };

class FileOps;

// How a disk store behaves; the defaults are what the game uses.
struct OpenOptions {
  // nullptr: the real file system. Tests pass one that fails or stops at a chosen call.
  std::shared_ptr<FileOps> file_ops;
  // The store's worker thread fsyncs every write within a second and writes every snapshot.
  // Off only in tests that count calls: then that work runs at once, on the caller's thread.
  bool background_sync = true;
  // Sync() starts a new journal and has the worker fold the old one into a new snapshot once it is
  // larger than this.
  std::size_t compact_journal_bytes = 64 * 1024;
};

class PrefStore {
 public:
  // Opens (creating when missing) the store kept in `folder`. ReadWrite takes the profile lock;
  // nullptr with `*error` set when the store cannot be opened (another process holds the lock).
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& folder, Access access,
                                         LogSink log, std::string* error);
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& folder, Access access,
                                         LogSink log, std::string* error, const OpenOptions& options);
  // A store with no file behind it, for tests of game code.
  static std::unique_ptr<PrefStore> InMemory();

  virtual ~PrefStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;

  // Has every returned write made durable at once, without waiting for the disk (a scene change).
  virtual void Sync() = 0;
  // Every key with its value, sorted by key.
  virtual std::map<std::string, Value, std::less<>> Entries() const = 0;

  // Why the profile in memory is not all on disk now, in a few words for the player ("No space
  // left on device", "a key of 70000 bytes is too long to store"); nothing while it is. A store
  // with no file behind it has nothing to tell.
  virtual std::optional<std::string> SaveFailure() { return std::nullopt; }
  // The time (Unix seconds) of the older generation the profile was restored from at open, the
  // first time it is asked; nothing after that, or when there was no restore.
  virtual std::optional<std::int64_t> TakeRestoredFrom() { return std::nullopt; }
  // Waits until every write is on disk (quit); the save failure when they are not.
  virtual std::optional<std::string> Close() { return SaveFailure(); }
};

}  // namespace prefs
