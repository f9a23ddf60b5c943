#pragma once
// The player's whole profile: 32-bit ints and floats under string keys, durable across kills.
#include <cstddef>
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

class FileOps;

// How a disk store behaves; the defaults are what the game uses.
struct OpenOptions {
  // nullptr: the real file system. Tests pass one that fails or stops at a chosen call.
  std::shared_ptr<FileOps> file_ops;
  // A worker thread fsyncs every write within a second. Off only in tests that count calls.
  bool background_sync = true;
  // Sync() folds the journal into a new snapshot once it is larger than this.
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

  // Makes every returned write durable on disk now (quit).
  virtual void Sync() = 0;
  // The same soon, without the caller waiting on the disk (a scene change): the store's worker
  // fsyncs at once. Where there is no worker, or the journal is due to be folded into a new
  // snapshot, this is Sync().
  virtual void SyncSoon() { Sync(); }
  // Every key with its value, sorted by key.
  virtual std::map<std::string, Value, std::less<>> Entries() const = 0;
};

}  // namespace prefs
