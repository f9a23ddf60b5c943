#include "platform/prefs/disk_pref_store.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_loader.h"
#include "platform/prefs/record_codec.h"

namespace prefs {
namespace fs = std::filesystem;

namespace {

constexpr auto kFlushPeriod = std::chrono::milliseconds(250);

std::string ErrorText(int negative_errno) { return std::strerror(-negative_errno); }

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& folder, Access access, LogSink log,
                                           std::string* error) {
  return Open(folder, access, std::move(log), error, OpenOptions{});
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& folder, Access access, LogSink log,
                                           std::string* error, const OpenOptions& options) {
  auto store = std::make_unique<DiskPrefStore>(folder, access, std::move(log), options);
  std::string message;
  if (!store->Load(&message)) {
    if (error) *error = message;
    return nullptr;
  }
  return store;
}

DiskPrefStore::DiskPrefStore(fs::path folder, Access access, LogSink log, const OpenOptions& options)
    : folder_(std::move(folder)),
      access_(access),
      log_(std::move(log)),
      options_(options),
      ops_(options.file_ops ? options.file_ops : FileOps::System()) {}

DiskPrefStore::~DiskPrefStore() {
  // A store whose open was refused (the profile is in use) has nothing of its own to write.
  if (access_ == Access::ReadWrite && opened_) Sync();
  worker_.reset();  // joined before the descriptor it flushes goes away
  if (journal_fd_ >= 0) ops_->Close(journal_fd_);
}

bool DiskPrefStore::Load(std::string* error) {
  const bool writer = access_ == Access::ReadWrite;
  if (writer) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string message;
    switch (lock_.Acquire(folder_, &message)) {
      case ProfileLock::Result::HeldElsewhere: *error = message; return false;
      case ProfileLock::Result::Failed: GoMemoryOnly(message); break;
      case ProfileLock::Result::Taken: break;
    }
  }

  // The journal is read before the snapshot: a reader racing a compaction then sees either a
  // journal that belongs to the snapshot or one the snapshot has already folded in.
  std::optional<std::string> files[2];
  const std::string_view names[2] = {kJournalFile, kSnapshotFile};
  for (int i = 0; i < 2; ++i) {
    std::string bytes;
    const int rc = ops_->ReadAll(PathOf(names[i]), &bytes);
    if (rc == 0) files[i] = std::move(bytes);
    else if (rc != -ENOENT) {
      never_write_ = true;
      Log("prefs: cannot read " + PathOf(names[i]) + ": " + ErrorText(rc) +
          "; the game goes on from memory and leaves the profile files untouched");
    }
  }
  LoadedProfile loaded = LoadProfile(files[1], files[0]);
  values_ = std::move(loaded.values);
  generation_ = loaded.generation;

  const std::string kept = std::to_string(values_.size()) + " keys loaded";
  const FileReport* reports[2] = {&loaded.journal, &loaded.snapshot};
  for (int i = 0; i < 2; ++i) {
    const FileReport* report = reports[i];
    const std::string_view name = names[i];
    if (!LoadedProfile::MustSetAside(report->verdict)) continue;
    if (writer) to_set_aside_.push_back({std::string(name), report->detail + "; " + kept, *files[i]});
    else Log("prefs: " + PathOf(name) + " " + report->detail + "; " + kept + " (read-only, file left as it is)");
  }
  if (!writer) return true;

  if (!never_write_ && lock_.held()) WriteEverything();
  if (options_.background_sync) worker_ = std::make_unique<SyncWorker>([this] { FlushJournal(); }, kFlushPeriod);
  opened_ = true;
  return true;
}

std::int32_t DiskPrefStore::GetInt(std::string_view key, std::int32_t fallback) const {
  return LookupOr(values_, key, fallback);
}

float DiskPrefStore::GetFloat(std::string_view key, float fallback) const {
  return LookupOr(values_, key, fallback);
}

void DiskPrefStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

void DiskPrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void DiskPrefStore::Put(std::string_view key, const Value& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    if (SameValue(it->second, value)) return;  // already in the journal or the snapshot
    it->second = value;
  }
  if (access_ == Access::ReadOnly) return;
  if (key.size() > kMaxKeyBytes) {
    if (!long_key_reported_) {
      long_key_reported_ = true;
      Log("prefs: a key of " + std::to_string(key.size()) + " bytes is too long to store; it is kept in memory only");
    }
    return;
  }
  CheckWorker();
  if (!disk_ok_) return;

  record_.clear();
  AppendRecord(record_, key, value);
  // One write(2): once it returns the record is in the kernel and survives a kill of the game.
  if (const int rc = WriteAll(*ops_, journal_fd_, record_.data(), record_.size()); rc != 0) {
    GoMemoryOnly("cannot append to " + PathOf(kJournalFile) + ": " + ErrorText(rc));
    return;
  }
  journal_bytes_ += record_.size();
  if (worker_) worker_->MarkDirty();
}

void DiskPrefStore::Sync() {
  if (access_ == Access::ReadOnly) return;
  CheckWorker();
  if (!disk_ok_) {
    WriteEverything();
    return;
  }
  std::string failure;
  if (journal_bytes_ > options_.compact_journal_bytes) {
    if (!Compact(&failure)) GoMemoryOnly(failure);
    return;
  }
  int rc;
  {
    std::lock_guard lock(journal_mutex_);
    rc = ops_->Fsync(journal_fd_);
  }
  if (rc != 0) GoMemoryOnly("cannot fsync " + PathOf(kJournalFile) + ": " + ErrorText(rc));
}

void DiskPrefStore::SyncSoon() {
  if (access_ == Access::ReadOnly) return;
  CheckWorker();
  if (!worker_ || !disk_ok_ || journal_bytes_ > options_.compact_journal_bytes) {
    Sync();
    return;
  }
  worker_->FlushNow();
}

bool DiskPrefStore::WriteEverything() {
  if (never_write_) return false;
  if (!lock_.held()) {
    std::string message;
    if (lock_.Acquire(folder_, &message) != ProfileLock::Result::Taken) {
      GoMemoryOnly(message);
      return false;
    }
  }
  std::string failure;
  for (const auto& file : to_set_aside_) {
    if (!KeepCopy(file)) return false;
  }
  if (!to_set_aside_.empty() && !FsyncFolder(&failure)) {
    GoMemoryOnly(failure);
    return false;
  }
  to_set_aside_.clear();
  if (!Compact(&failure)) {
    GoMemoryOnly(failure);
    return false;
  }
  if (failure_reported_) Log("prefs: the profile is written to disk again");
  disk_ok_ = true;
  failure_reported_ = false;
  return true;
}

bool DiskPrefStore::KeepCopy(const SetAsideFile& file) {
  const std::string from = PathOf(file.name);
  std::string to;
  for (int n = 1;; ++n) {
    to = from + ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(to, ec))) break;  // we hold the lock: nobody else adds one
  }
  // Through a temporary file, so a stop part-way never leaves a half copy under the kept name.
  const std::string tmp = from + ".damaged" + std::string(kTempSuffix);
  const int fd = ops_->Open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int rc = fd;
  if (fd >= 0) {
    rc = WriteAll(*ops_, fd, file.bytes.data(), file.bytes.size());
    if (rc == 0) rc = ops_->Fsync(fd);
    ops_->Close(fd);
  }
  if (rc == 0) rc = ops_->Rename(tmp, to);
  if (rc != 0) {
    GoMemoryOnly("cannot set aside damaged " + from + " as " + to + ": " + ErrorText(rc));
    return false;
  }
  Log("prefs: set aside damaged " + from + " as " + to + ": " + file.detail);
  return true;
}

bool DiskPrefStore::Compact(std::string* failure) {
  const std::uint64_t generation = generation_ + 1;
  const std::string snapshot = PathOf(kSnapshotFile);
  const std::string snapshot_tmp = snapshot + std::string(kTempSuffix);
  const std::string journal = PathOf(kJournalFile);
  const std::string journal_tmp = journal + std::string(kTempSuffix);

  auto fail = [&](const std::string& what, int rc) {
    *failure = "cannot " + what + ": " + ErrorText(rc);
    return false;
  };
  // Writes `bytes` to a new file at `path` and fsyncs it; the descriptor stays open in *fd_out.
  auto write_file = [&](const std::string& path, const std::string& bytes, int flags, int* fd_out) {
    const int fd = ops_->Open(path, O_WRONLY | O_CREAT | O_TRUNC | flags, 0644);
    if (fd < 0) return fail("create " + path, fd);
    int rc = WriteAll(*ops_, fd, bytes.data(), bytes.size());
    if (rc == 0) rc = ops_->Fsync(fd);
    if (rc != 0) {
      ops_->Close(fd);
      return fail("write " + path, rc);
    }
    *fd_out = fd;
    return true;
  };

  int fd = -1;
  if (!write_file(snapshot_tmp, EncodeSnapshot(generation, values_), 0, &fd)) return false;
  ops_->Close(fd);
  if (const int rc = ops_->Rename(snapshot_tmp, snapshot); rc != 0) return fail("replace " + snapshot, rc);
  // From here the old journal is stale: the new snapshot holds everything it said.
  generation_ = generation;
  if (!FsyncFolder(failure)) return false;

  int journal_fd = -1;
  if (!write_file(journal_tmp, EncodeJournalHeader(generation), O_APPEND, &journal_fd)) return false;
  if (const int rc = ops_->Rename(journal_tmp, journal); rc != 0) {
    ops_->Close(journal_fd);
    return fail("replace " + journal, rc);
  }
  if (!FsyncFolder(failure)) {
    ops_->Close(journal_fd);
    return false;
  }
  int old_fd;
  {
    std::lock_guard lock(journal_mutex_);
    old_fd = journal_fd_;
    journal_fd_ = journal_fd;
  }
  if (old_fd >= 0) ops_->Close(old_fd);
  journal_bytes_ = kJournalHeaderSize;
  return true;
}

bool DiskPrefStore::FsyncFolder(std::string* failure) {
  const int fd = ops_->Open(folder_.string(), O_RDONLY | O_DIRECTORY, 0);
  int rc = fd < 0 ? fd : ops_->Fsync(fd);
  if (fd >= 0) ops_->Close(fd);
  if (rc != 0) *failure = "cannot fsync the folder " + folder_.string() + ": " + ErrorText(rc);
  return rc == 0;
}

void DiskPrefStore::FlushJournal() {
  std::lock_guard lock(journal_mutex_);
  if (journal_fd_ < 0) return;
  if (const int rc = ops_->Fsync(journal_fd_); rc != 0) worker_error_.store(rc, std::memory_order_release);
}

void DiskPrefStore::CheckWorker() {
  if (worker_error_.load(std::memory_order_relaxed) == 0) return;
  const int rc = worker_error_.exchange(0, std::memory_order_acquire);
  // After a failed fsync the kernel may have dropped the pages, so nothing in the journal is trusted.
  GoMemoryOnly("cannot fsync " + PathOf(kJournalFile) + ": " + ErrorText(rc));
}

void DiskPrefStore::GoMemoryOnly(const std::string& failure) {
  disk_ok_ = false;
  if (failure_reported_) return;
  failure_reported_ = true;
  Log("prefs: " + failure + "; the game goes on from memory and writes everything at the next successful sync");
}

}  // namespace prefs
