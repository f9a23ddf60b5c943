#pragma once
// The profile on disk: reads from memory, each write appended to the journal with one write(2).
// The store's worker fsyncs the journal within a period of a write and at every Sync, and writes
// every snapshot: at open when the files on disk are more than one snapshot and an empty journal,
// and when the journal has grown. A new snapshot is made from the files (the last snapshot and the
// journals after it), so the main thread hands the worker nothing but a number. Like the rest of
// the game the store is used from the main thread only; the worker touches files, the journal's
// descriptor and the news it leaves for the main thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_table.h"
#include "platform/prefs/profile_writer.h"
#include "platform/prefs/store_worker.h"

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
  std::map<std::string, Value, std::less<>> Entries() const override { return table_.ToValueMap(); }
  std::optional<std::string> SaveFailure() override;
  std::optional<std::int64_t> TakeRestoredFrom() override;
  std::optional<std::string> Close() override;

  // Replaces the whole profile with `values` (an import): written as a snapshot from memory whose
  // floor leaves every older file out of the profile. The failure, or nothing once it is on disk.
  std::optional<std::string> Replace(const ValueMap& values);

 private:
  // What the worker leaves for the main thread.
  struct News {
    enum class Kind { Line, FlushFailed, SnapshotDone, SnapshotFailed };
    Kind kind;
    std::string text;
    bool from_memory = false;  // the snapshot was of the profile in memory (after a failure, an import)
  };

  void Put(std::string_view key, const Value& value);
  // The journal in use is renamed to its numbered name and a new one is started. The retired
  // file's name in `*retired` (empty when there was none in use).
  bool StartNewJournal(std::string* failure, std::string* retired);
  // Hands the worker's spare journal over as the journal in use, at no file-system call; the
  // worker then renames it in and folds the old one. False when no spare is ready.
  bool TakeSpareJournal();
  void Fold(std::uint64_t generation);
  void SnapshotFromMemory(ProfileTable table, std::uint64_t floor);
  void StartRecovery();
  void GoMemoryOnly(const std::string& failure);
  void DrainNews();
  std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }
  void Log(const std::string& line) const {
    if (log_) log_(line);
  }

  // On the worker.
  std::optional<std::string> FoldNow(std::uint64_t generation);
  void PrepareSpare(std::uint64_t number);
  void DiscardSpare();
  void FlushJournal();
  std::optional<std::string> KeepDamagedFilesFirst();
  void Tell(News news);

  std::filesystem::path folder_;
  Access access_;
  LogSink log_;
  OpenOptions options_;
  std::shared_ptr<FileOps> ops_;
  ProfileLock lock_;

  // --- main thread
  ProfileTable table_;
  std::uint64_t next_write_ = 1;
  std::uint64_t floor_ = 0;
  bool own_journal_ = false;           // journal_fd_ is a journal this store started or reuses
  std::uint64_t journal_number_ = 0;
  std::uint64_t next_number_ = 0;      // one past every journal number and generation on disk
  bool found_journal_ = false;         // a journal in use was there at open and is not ours yet
  std::optional<std::uint64_t> found_journal_number_;
  bool found_number_taken_ = false;    // its number is taken by a numbered journal already
  std::size_t journal_bytes_ = 0;
  bool unflushed_ = false;             // appended since the last Sync asked for an fsync
  std::string record_;                 // reused so a write allocates nothing
  bool disk_ok_ = false;               // false: memory only until a snapshot of it is on disk
  bool recovering_ = false;            // that snapshot is on its way
  bool never_write_ = false;           // a file could not be read, so none may be overwritten
  bool opened_ = false;                // Load succeeded: this store owns the profile
  bool closed_ = false;
  bool snapshot_in_flight_ = false;
  bool last_snapshot_failed_ = false;
  bool failure_reported_ = false;
  std::optional<std::string> failure_;     // why the disk is behind
  std::optional<std::string> unstorable_;  // a value that can never be written (a key too long)
  std::optional<std::int64_t> restored_from_;

  // --- shared with the worker
  std::atomic<int> journal_fd_{-1};
  std::atomic<bool> folder_dirty_{false};  // a name changed since the folder was last fsynced
  std::mutex news_mutex_;
  std::vector<News> news_;
  std::atomic<bool> has_news_{false};
  std::mutex spare_mutex_;  // guards the two below
  int spare_fd_ = -1;
  std::uint64_t spare_number_ = 0;

  // --- the worker's own
  std::vector<DamagedFile> to_set_aside_;
  bool current_intact_ = false;
  std::uint64_t current_generation_ = 0;

  std::unique_ptr<StoreWorker> worker_;
};

}  // namespace prefs
