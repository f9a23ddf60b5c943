#include "platform/prefs/disk_pref_store.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/local_time.h"
#include "platform/prefs/profile_files.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_loader.h"
#include "platform/prefs/record_codec.h"

namespace prefs {
namespace fs = std::filesystem;

namespace {

constexpr auto kFlushPeriod = std::chrono::milliseconds(250);
// A reader racing the writer's change of journal sees a journal missing; it looks again.
constexpr int kReadAttempts = 5;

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
  Close();
  worker_.reset();  // joined before the descriptor it flushes goes away
  if (const int fd = journal_fd_.exchange(-1); fd >= 0) ops_->Close(fd);
  // A spare left unused stays on disk: the next open removes it.
  if (spare_fd_ >= 0) ops_->Close(spare_fd_);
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
  // What a write that never finished left behind; only the holder of the lock may touch it.
  FolderFiles files(*ops_, folder_.string());
  if (writer && lock_.held()) {
    for (const auto& name : ListProfile(files.Names()).temporaries) ops_->Unlink(PathOf(name));
  }

  ProfileLoad load = LoadProfileFiles(files);
  for (int attempt = 1; !writer && !load.chain_complete && attempt < kReadAttempts; ++attempt) load = LoadProfileFiles(files);
  for (const auto& problem : load.unreadable) {
    never_write_ = true;
    if (!failure_) failure_ = problem;
    Log("prefs: cannot read " + PathOf(problem) +
        "; the game goes on from memory and leaves the profile files untouched");
  }
  table_ = std::move(load.table);
  // Saturating: a write number can only reach the top through a forged file.
  next_write_ = load.last_write == UINT64_MAX ? UINT64_MAX : load.last_write + 1;
  floor_ = load.floor;
  next_number_ = load.next_number;
  current_intact_ = load.current_intact;
  current_generation_ = load.current_generation;

  const std::string kept = std::to_string(table_.size()) + " keys loaded";
  if (!writer) {
    for (const FileReport& f : load.files) {
      if (MustSetAside(f.verdict)) Log("prefs: " + PathOf(f.name) + ": " + f.detail + "; " + kept + " (read-only, file left as it is)");
    }
  }
  if (load.restored) {
    restored_from_ = load.restored->created;
    Log("prefs: " + PathOf(kSnapshotFile) + " is damaged or missing; the profile was restored from generation " +
        std::to_string(load.restored->generation) + " of " + platform::LocalTimeText(load.restored->created) +
        " and the journal records after it");
  }
  opened_ = true;
  if (!writer) return true;

  worker_ = std::make_unique<StoreWorker>([this] { FlushJournal(); }, kFlushPeriod, options_.background_sync);
  if (never_write_ || !lock_.held()) return true;

  const ProfileListing listing = ListProfile(files.Names());
  found_journal_ = load.journal_present;
  found_journal_number_ = load.journal_numbered ? std::optional(load.journal_number) : std::nullopt;
  found_number_taken_ = found_journal_number_ && listing.older_journals.count(*found_journal_number_);
  // A spare journal that was handed over holds writes: it becomes an older journal like any
  // other; one that was never used is a leftover.
  std::string spare_now;
  const auto spare = std::find_if(load.files.begin(), load.files.end(), [](const FileReport& f) { return f.name == kSpareJournalFile; });
  if (spare != load.files.end()) {
    std::uint64_t number = spare->numbered && !listing.older_journals.count(spare->number) ? spare->number : next_number_;
    spare_now = GenerationName(kJournalFile, number);
    if (const int rc = ops_->Rename(PathOf(kSpareJournalFile), PathOf(spare_now)); rc != 0) {
      GoMemoryOnly("cannot rename " + PathOf(kSpareJournalFile) + ": " + ErrorText(rc));
      return true;
    }
    next_number_ = std::max(next_number_, number + 1);
    if (found_journal_number_ && *found_journal_number_ == number) found_number_taken_ = true;
  } else if (listing.spare_journal) {
    ops_->Unlink(PathOf(kSpareJournalFile));
  }
  std::string retired;
  if (load.journal_present && load.journal_reusable && !load.needs_snapshot) {
    // A whole, empty journal: writes go on in it.
    const int fd = ops_->Open(PathOf(kJournalFile), O_WRONLY | O_APPEND, 0);
    if (fd < 0) {
      GoMemoryOnly("cannot open " + PathOf(kJournalFile) + ": " + ErrorText(fd));
      return true;
    }
    journal_fd_.store(fd);
    own_journal_ = true;
    found_journal_ = false;
    journal_number_ = load.journal_number;
    journal_bytes_ = kJournalHeaderSize;
    const std::uint64_t next = journal_number_ + 1;
    worker_->Post([this, next] { PrepareSpare(next); });
  } else {
    std::string failure;
    if (!StartNewJournal(&failure, &retired)) {
      GoMemoryOnly(failure);
      return true;
    }
  }
  disk_ok_ = true;

  for (const FileReport& f : load.files) {
    if (!MustSetAside(f.verdict)) continue;
    const std::string& now = f.name == kJournalFile && !retired.empty() ? retired
                             : f.name == kSpareJournalFile            ? spare_now
                                                                      : f.name;
    to_set_aside_.push_back({now, f.logical, f.detail + "; " + kept});
  }
  if (load.needs_snapshot) Fold(journal_number_);
  DrainNews();
  return true;
}

std::int32_t DiskPrefStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const StoredValue* stored = table_.Find(key);
  return stored && stored->type == kTypeInt ? static_cast<std::int32_t>(stored->bits) : fallback;
}

float DiskPrefStore::GetFloat(std::string_view key, float fallback) const {
  const StoredValue* stored = table_.Find(key);
  return stored && stored->type == kTypeFloat ? FloatFromBits(stored->bits) : fallback;
}

void DiskPrefStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

void DiskPrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void DiskPrefStore::Put(std::string_view key, const Value& value) {
  if (const StoredValue* stored = table_.Find(key); stored && stored->type == TypeOf(value) && stored->bits == BitsOf(value)) {
    return;  // already in the journal or the snapshot
  }
  const std::uint64_t write_number = next_write_++;
  table_.Set(key, value, write_number);
  if (access_ == Access::ReadOnly || !opened_) return;
  if (has_news_.load(std::memory_order_relaxed)) DrainNews();
  if (key.size() > kMaxKeyBytes) {
    if (!unstorable_) {
      unstorable_ = "a key of " + std::to_string(key.size()) + " bytes is too long to store";
      Log("prefs: " + *unstorable_ + "; it is kept in memory only");
    }
    return;
  }
  if (!disk_ok_) return;

  record_.clear();
  const std::size_t size = kRecordOverhead + key.size();
  const std::size_t in_page = journal_bytes_ % kJournalPageBytes;
  if (in_page + size > kJournalPageBytes && size <= kJournalPageBytes) record_.assign(kJournalPageBytes - in_page, '\0');
  AppendRecord(record_, key, value, write_number);
  // One write(2): once it returns the record is in the kernel and survives a kill of the game.
  if (const int rc = WriteAll(*ops_, journal_fd_.load(std::memory_order_relaxed), record_.data(), record_.size()); rc != 0) {
    GoMemoryOnly("cannot append to " + PathOf(kJournalFile) + ": " + ErrorText(rc));
    return;
  }
  journal_bytes_ += record_.size();
  unflushed_ = true;
  worker_->MarkDirty();
}

void DiskPrefStore::Sync() {
  if (access_ == Access::ReadOnly || !opened_ || closed_) return;
  DrainNews();
  if (never_write_) return;
  if (!disk_ok_) {
    StartRecovery();
    DrainNews();
    return;
  }
  if (journal_bytes_ > options_.compact_journal_bytes && !snapshot_in_flight_) {
    // After a snapshot that failed the journals are still there to fold: no new one is started.
    if (last_snapshot_failed_) {
      Fold(journal_number_);
    } else if (!TakeSpareJournal()) {
      std::string failure, retired;
      if (!StartNewJournal(&failure, &retired)) {
        GoMemoryOnly(failure);
        return;
      }
      Fold(journal_number_);
    }
  }
  // A scene change that wrote nothing has nothing to make durable.
  if (unflushed_ || folder_dirty_.load()) worker_->Post([this] { FlushJournal(); });
  unflushed_ = false;
  DrainNews();
}

std::optional<std::string> DiskPrefStore::SaveFailure() {
  if (access_ == Access::ReadOnly || closed_) return std::nullopt;
  DrainNews();
  if (never_write_ || !disk_ok_ || recovering_) return failure_ ? failure_ : std::optional<std::string>("the profile cannot be written");
  return unstorable_;
}

std::optional<std::int64_t> DiskPrefStore::TakeRestoredFrom() { return std::exchange(restored_from_, std::nullopt); }

std::optional<std::string> DiskPrefStore::Close() {
  if (access_ == Access::ReadOnly || !opened_ || closed_) return std::nullopt;
  DrainNews();
  // Twice at most: a final fsync that fails is answered by writing the whole profile once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!disk_ok_ && !never_write_) StartRecovery();
    if (disk_ok_) worker_->Post([this] { FlushJournal(); });
    worker_->WaitIdle();
    DrainNews();
    if (disk_ok_ && !recovering_) break;
  }
  auto failure = SaveFailure();
  // Closed: the profile is free for the next launch at once, and nothing more is written.
  closed_ = true;
  disk_ok_ = false;
  lock_.Release();
  return failure;
}

std::optional<std::string> DiskPrefStore::Replace(const ValueMap& values) {
  if (access_ == Access::ReadOnly || !opened_ || closed_) return "the profile is open read-only";
  DrainNews();
  if (never_write_) return SaveFailure();
  worker_->WaitIdle();  // no snapshot of the old profile may land after the new one
  DrainNews();
  std::string failure, retired;
  if (!StartNewJournal(&failure, &retired)) return failure;
  table_ = ProfileTable();
  for (const auto& [key, value] : values) table_.Set(key, value, next_write_++);
  unstorable_.reset();
  disk_ok_ = true;
  recovering_ = true;
  failure_ = "the imported profile is not written yet";
  SnapshotFromMemory(table_, journal_number_);
  worker_->WaitIdle();
  DrainNews();
  auto not_saved = SaveFailure();
  // An import that did not land must not land later either: the old profile stays as it is.
  if (not_saved) never_write_ = true;
  return not_saved;
}

bool DiskPrefStore::StartNewJournal(std::string* failure, std::string* retired) {
  retired->clear();
  const std::string journal = PathOf(kJournalFile);
  if (own_journal_ || found_journal_) {
    // The journal taken out of use keeps its bytes under its number until no generation needs them.
    std::uint64_t number = next_number_;
    if (own_journal_) number = journal_number_;
    else if (found_journal_number_ && !found_number_taken_) number = *found_journal_number_;
    const std::string name = GenerationName(kJournalFile, number);
    if (const int rc = ops_->Rename(journal, PathOf(name)); rc != 0) {
      *failure = "cannot start a new journal in " + folder_.string() + ": " + ErrorText(rc);
      return false;
    }
    *retired = name;
    next_number_ = std::max(next_number_, number + 1);
    found_journal_ = false;
    if (own_journal_) {
      own_journal_ = false;
      // Closed by the worker after it made the last of it durable, so no flush is cut short.
      const int old = journal_fd_.exchange(-1);
      worker_->Post([this, old] {
        if (const int rc = ops_->Fsync(old); rc != 0) {
          Tell({News::Kind::FlushFailed, "cannot fsync " + PathOf(kJournalFile) + ": " + ErrorText(rc)});
        }
        ops_->Close(old);
      });
    }
  }
  const std::uint64_t number = next_number_;
  const std::string tmp = journal + std::string(kTempSuffix);
  const int fd = ops_->Open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (fd < 0) {
    *failure = "cannot create " + tmp + ": " + ErrorText(fd);
    return false;
  }
  const std::string header = EncodeJournalHeader(number);
  int rc = WriteAll(*ops_, fd, header.data(), header.size());
  if (rc == 0) rc = ops_->Rename(tmp, journal);
  if (rc != 0) {
    ops_->Close(fd);
    ops_->Unlink(tmp);
    *failure = "cannot create " + journal + ": " + ErrorText(rc);
    return false;
  }
  journal_fd_.store(fd);
  own_journal_ = true;
  journal_number_ = number;
  next_number_ = number + 1;
  journal_bytes_ = header.size();
  // The new names reach the disk with the journal's first fsync.
  folder_dirty_.store(true);
  worker_->MarkDirty();
  // A spare made for the journal before is of no use now.
  worker_->Post([this, number] {
    DiscardSpare();
    PrepareSpare(number + 1);
  });
  return true;
}

bool DiskPrefStore::TakeSpareJournal() {
  int fd = -1;
  {
    std::lock_guard lock(spare_mutex_);
    if (spare_fd_ < 0 || spare_number_ != journal_number_ + 1) return false;
    fd = std::exchange(spare_fd_, -1);
  }
  const int old = journal_fd_.exchange(fd);
  const std::uint64_t old_number = journal_number_;
  const std::uint64_t number = old_number + 1;
  journal_number_ = number;
  next_number_ = std::max(next_number_, number + 1);
  journal_bytes_ = kJournalHeaderSize;
  snapshot_in_flight_ = true;
  worker_->Post([this, old, old_number, number] {
    // The old journal's last writes reach the disk, then the names change so that prefs.journal is
    // the journal in use. Until the second rename its writes are safe under the spare's name.
    int rc = ops_->Fsync(old);
    ops_->Close(old);
    const std::string journal = PathOf(kJournalFile);
    if (rc == 0) rc = ops_->Rename(journal, PathOf(GenerationName(kJournalFile, old_number)));
    if (rc == 0) rc = ops_->Rename(PathOf(kSpareJournalFile), journal);
    if (rc == 0) rc = FsyncFolder(*ops_, folder_.string());
    if (rc != 0) {
      Tell({News::Kind::SnapshotFailed, "cannot start a new journal in " + folder_.string() + ": " + ErrorText(rc), true});
      return;
    }
    auto failure = FoldNow(number);
    PrepareSpare(number + 1);
    Tell(failure ? News{News::Kind::SnapshotFailed, *failure} : News{News::Kind::SnapshotDone, {}});
  });
  return true;
}

void DiskPrefStore::PrepareSpare(std::uint64_t number) {
  const std::string path = PathOf(kSpareJournalFile);
  // Never over another file: one there is a journal in use or about to be.
  const int fd = ops_->Open(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0644);
  if (fd < 0) return;  // the scene change starts its journal itself
  const std::string header = EncodeJournalHeader(number);
  int rc = WriteAll(*ops_, fd, header.data(), header.size());
  if (rc == 0) rc = ops_->Fsync(fd);
  if (rc == 0) rc = FsyncFolder(*ops_, folder_.string());
  if (rc != 0) {
    ops_->Close(fd);
    ops_->Unlink(path);
    return;
  }
  std::lock_guard lock(spare_mutex_);
  if (spare_fd_ >= 0) ops_->Close(spare_fd_);
  spare_fd_ = fd;
  spare_number_ = number;
}

void DiskPrefStore::DiscardSpare() {
  int fd;
  {
    std::lock_guard lock(spare_mutex_);
    fd = std::exchange(spare_fd_, -1);
  }
  // Only a spare never handed over is removed: one that was may hold writes not renamed in yet.
  if (fd < 0) return;
  ops_->Close(fd);
  ops_->Unlink(PathOf(kSpareJournalFile));
}

void DiskPrefStore::Fold(std::uint64_t generation) {
  snapshot_in_flight_ = true;
  worker_->Post([this, generation] {
    auto failure = FoldNow(generation);
    Tell(failure ? News{News::Kind::SnapshotFailed, *failure} : News{News::Kind::SnapshotDone, {}});
  });
}

std::optional<std::string> DiskPrefStore::FoldNow(std::uint64_t generation) {
  if (auto failure = KeepDamagedFilesFirst()) return failure;
  FolderFiles files(*ops_, folder_.string());
  LoadOptions options;
  options.journals_below = generation;
  ProfileLoad load = LoadProfileFiles(files, options);
  if (!load.unreadable.empty()) return "cannot read " + load.unreadable.front();
  SnapshotPlan plan;
  plan.header.generation = generation;
  plan.header.floor = load.floor;
  plan.header.created = platform::UnixNow();
  plan.header.last_write = load.last_write;
  plan.keep_current = load.current_intact;
  plan.current_generation = load.current_generation;
  if (auto failure = PublishSnapshot(*ops_, folder_.string(), plan, load.table)) return failure;
  current_intact_ = true;
  current_generation_ = generation;
  return std::nullopt;
}

void DiskPrefStore::SnapshotFromMemory(ProfileTable table, std::uint64_t floor) {
  snapshot_in_flight_ = true;
  SnapshotPlan plan;
  plan.header.generation = journal_number_;
  plan.header.floor = floor;
  plan.header.created = platform::UnixNow();
  plan.header.last_write = next_write_ - 1;
  worker_->Post([this, plan, table = std::move(table)]() mutable {
    if (auto failure = KeepDamagedFilesFirst()) {
      Tell({News::Kind::SnapshotFailed, *failure, true});
      return;
    }
    plan.keep_current = current_intact_ && plan.header.floor <= current_generation_;
    plan.current_generation = current_generation_;
    if (auto failure = PublishSnapshot(*ops_, folder_.string(), plan, table)) {
      Tell({News::Kind::SnapshotFailed, *failure, true});
      return;
    }
    current_intact_ = true;
    current_generation_ = plan.header.generation;
    Tell({News::Kind::SnapshotDone, {}, true});
  });
}

void DiskPrefStore::StartRecovery() {
  // Everything in memory goes to disk again: a new journal for the writes from now on, and a
  // snapshot of the whole profile as it is now.
  if (!lock_.held()) {
    std::string message;
    if (lock_.Acquire(folder_, &message) != ProfileLock::Result::Taken) {
      GoMemoryOnly(message);
      return;
    }
  }
  if (snapshot_in_flight_) return;
  std::string failure, retired;
  if (!StartNewJournal(&failure, &retired)) {
    GoMemoryOnly(failure);
    return;
  }
  disk_ok_ = true;
  recovering_ = true;
  SnapshotFromMemory(table_, floor_);
}

void DiskPrefStore::GoMemoryOnly(const std::string& failure) {
  disk_ok_ = false;
  recovering_ = false;
  // The player is told the reason: the system's words after the last colon, without the paths.
  const std::size_t colon = failure.rfind(": ");
  failure_ = colon == std::string::npos ? failure : failure.substr(colon + 2);
  if (failure_reported_) return;
  failure_reported_ = true;
  Log("prefs: " + failure + "; the game goes on from memory and writes everything at the next successful sync");
}

void DiskPrefStore::DrainNews() {
  if (!has_news_.exchange(false, std::memory_order_acquire)) return;
  std::vector<News> news;
  {
    std::lock_guard lock(news_mutex_);
    news.swap(news_);
  }
  for (const News& n : news) {
    switch (n.kind) {
      case News::Kind::Line: Log(n.text); break;
      // After a failed fsync the kernel may have dropped the pages, so nothing in the journal is trusted.
      case News::Kind::FlushFailed: GoMemoryOnly(n.text); break;
      case News::Kind::SnapshotDone:
        snapshot_in_flight_ = false;
        last_snapshot_failed_ = false;
        if (n.from_memory && recovering_) {
          recovering_ = false;
          failure_.reset();
          if (failure_reported_) Log("prefs: the profile is written to disk again");
          failure_reported_ = false;
        }
        break;
      case News::Kind::SnapshotFailed:
        snapshot_in_flight_ = false;
        last_snapshot_failed_ = true;
        if (n.from_memory) GoMemoryOnly(n.text);
        else Log("prefs: " + n.text + "; every write stays in the journal and the next scene change tries again");
        break;
    }
  }
}

void DiskPrefStore::FlushJournal() {
  const int fd = journal_fd_.load(std::memory_order_acquire);
  if (fd >= 0) {
    if (const int rc = ops_->Fsync(fd); rc != 0) {
      Tell({News::Kind::FlushFailed, "cannot fsync " + PathOf(kJournalFile) + ": " + ErrorText(rc)});
      return;
    }
  }
  if (folder_dirty_.exchange(false)) {
    if (const int rc = FsyncFolder(*ops_, folder_.string()); rc != 0) {
      Tell({News::Kind::FlushFailed, "cannot fsync the folder " + folder_.string() + ": " + ErrorText(rc)});
    }
  }
}

std::optional<std::string> DiskPrefStore::KeepDamagedFilesFirst() {
  // Nothing that replaces a damaged file may run before its bytes are kept.
  while (!to_set_aside_.empty()) {
    std::vector<std::string> lines;
    auto failure = KeepDamagedCopies(*ops_, folder_.string(), {to_set_aside_.front()}, &lines);
    for (auto& line : lines) Tell({News::Kind::Line, std::move(line)});
    if (failure) return failure;
    to_set_aside_.erase(to_set_aside_.begin());
  }
  return std::nullopt;
}

void DiskPrefStore::Tell(News news) {
  std::lock_guard lock(news_mutex_);
  news_.push_back(std::move(news));
  has_news_.store(true, std::memory_order_release);
}

}  // namespace prefs
