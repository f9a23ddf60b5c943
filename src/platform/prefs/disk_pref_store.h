#pragma once
// The profile on disk: reads from memory, each write appended to the journal with one write(2),
// fsynced by a worker within a second and at every Sync, folded into a fresh snapshot at
// open and when the journal has grown. Like the rest of the game it is used from the main thread
// only; the worker touches nothing but the journal descriptor.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/sync_worker.h"
#include "platform/prefs/value_map.h"

namespace prefs {

class DiskPrefStore final : public PrefStore {
 public:
  DiskPrefStore(std::filesystem::path folder, Access access, LogSink log, const OpenOptions& options);
  DiskPrefStore(const DiskPrefStore&) = delete;
  DiskPrefStore& operator=(const DiskPrefStore&) = delete;
  ~DiskPrefStore() override;

  // Loads the profile. False, with `*error` set, only when another process holds it.
  bool Load(std::string* error);

  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  float GetFloat(std::string_view key, float fallback) const override;
  void SetFloat(std::string_view key, float value) override;
  void Sync() override;
  void SyncSoon() override;
  std::map<std::string, Value, std::less<>> Entries() const override { return values_; }

 private:
  struct SetAsideFile {
    std::string name;
    std::string detail;
    std::string bytes;  // as loaded
  };

  void Put(std::string_view key, const Value& value);
  // Puts the whole profile on disk again: the lock, damaged files moved aside, a new snapshot.
  bool WriteEverything();
  bool Compact(std::string* failure);
  bool FsyncFolder(std::string* failure);
  // Copies the damaged file under a new name; the original stays until the compaction replaces
  // it, so a stop at any step leaves the damaged bytes and what was loaded from them.
  bool KeepCopy(const SetAsideFile& file);
  void FlushJournal();  // on the worker thread
  void CheckWorker();
  void GoMemoryOnly(const std::string& failure);
  std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }
  void Log(const std::string& line) const {
    if (log_) log_(line);
  }

  std::filesystem::path folder_;
  Access access_;
  LogSink log_;
  OpenOptions options_;
  std::shared_ptr<FileOps> ops_;
  ProfileLock lock_;
  ValueMap values_;
  std::uint64_t generation_ = 0;
  std::vector<SetAsideFile> to_set_aside_;  // damaged files still to move before the next write
  std::string record_;                      // reused so a write allocates nothing
  std::size_t journal_bytes_ = 0;
  bool disk_ok_ = false;         // false: memory only until a Sync manages to write everything
  bool never_write_ = false;     // a file could not be read, so it must not be overwritten
  bool opened_ = false;          // Load succeeded: this store owns the profile
  bool failure_reported_ = false;
  bool long_key_reported_ = false;

  // The worker fsyncs journal_fd_ while holding journal_mutex_; the main thread, which alone
  // changes it, takes the mutex only to swap it during a compaction.
  std::mutex journal_mutex_;
  int journal_fd_ = -1;
  std::atomic<int> worker_error_{0};
  std::unique_ptr<SyncWorker> worker_;
};

}  // namespace prefs
