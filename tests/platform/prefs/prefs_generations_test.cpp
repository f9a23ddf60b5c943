// Older snapshots kept as generations: a damaged or lost snapshot is restored from the newest
// whole one and the journals after it, told once; leftovers and copies never pile up; opening and
// scene changes leave all whole-file writing to the store's worker.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <condition_variable>
#include <thread>

#include "platform/local_time.h"
#include "platform/prefs/profile_files.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/profile_loader.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

std::size_t CountLinesWith(const std::vector<std::string>& lines, std::string_view text) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

prefs::SnapshotHeader HeaderOf(const fs::path& file) {
  prefs::SnapshotHeader header;
  EXPECT_EQ(prefs::ParseSnapshotHeader(ReadFile(file), true, &header), prefs::HeaderKind::Current) << file;
  return header;
}

// Four sessions, each changing some keys: after the last the folder holds the snapshot in use,
// two older generations and the journals after them.
class Generations : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int session = 0; session < 4; ++session) {
      auto store = OpenWriter(folder.path());
      for (int i = 0; i < 12; ++i) {
        const std::string key = KeyName("Key", static_cast<std::size_t>((i * 5 + session) % 20));
        store->SetInt(key, session * 100 + i);
        expected[key] = session * 100 + i;
        first_session.emplace(key, session);
      }
    }
    ASSERT_TRUE(fs::exists(Path("prefs.snapshot.gen-2"))) << Describe(Reopen(folder.path()));
    ASSERT_TRUE(fs::exists(Path("prefs.snapshot.gen-1")));
  }
  fs::path Path(std::string_view name) const { return folder.path() / name; }
  void Damage(std::string_view name, std::size_t at) {
    std::string bytes = ReadFile(Path(name));
    bytes[at] ^= 0x20;
    WriteFile(Path(name), bytes);
  }

  TempFolder folder;
  prefs::ValueMap expected;
  std::map<std::string, int> first_session;  // the session that first wrote each key
};

TEST_F(Generations, ADamagedSnapshotIsRestoredFromTheNewestWholeGenerationAndToldOnce) {
  const prefs::SnapshotHeader older = HeaderOf(Path("prefs.snapshot.gen-2"));
  struct Case {
    const char* what;
    std::size_t at;  // byte flipped in prefs.snapshot
  };
  for (const Case c : {Case{"header", 9}, Case{"first record", prefs::kSnapshotHeaderSize + 5}}) {
    SCOPED_TRACE(c.what);
    Damage("prefs.snapshot", c.at);
    LogLines log;
    {
      auto store = OpenWriter(folder.path(), &log);
      // Nothing is lost: the older generation and the journal after it hold every write.
      EXPECT_TRUE(SameMaps(store->Entries(), expected)) << Describe(store->Entries());
      EXPECT_EQ(store->TakeRestoredFrom(), older.created);
      EXPECT_EQ(store->TakeRestoredFrom(), std::nullopt) << "told once";
    }
    EXPECT_EQ(CountLinesWith(log.lines, "restored from generation 2 of " + platform::LocalTimeText(older.created)), 1u);
    EXPECT_EQ(CountLinesWith(log.lines, "set aside damaged"), 1u);
    // The restore is repaired on disk: the next launch has nothing to tell.
    LogLines again;
    auto store = OpenWriter(folder.path(), &again);
    EXPECT_TRUE(SameMaps(store->Entries(), expected));
    EXPECT_EQ(store->TakeRestoredFrom(), std::nullopt);
    EXPECT_TRUE(again.lines.empty()) << again.lines.front();
  }
}

TEST_F(Generations, BothNewerSnapshotsDamagedFallsBackAnotherGeneration) {
  Damage("prefs.snapshot", prefs::kSnapshotHeaderSize + 3);
  Damage("prefs.snapshot.gen-2", 9);
  const prefs::SnapshotHeader oldest = HeaderOf(Path("prefs.snapshot.gen-1"));
  auto store = OpenWriter(folder.path());
  EXPECT_TRUE(SameMaps(store->Entries(), expected)) << Describe(store->Entries());
  EXPECT_EQ(store->TakeRestoredFrom(), oldest.created);
}

TEST_F(Generations, ALostSnapshotWithEveryJournalAfterItsGenerationIsNoRestore) {
  // As a file system without hard links leaves it for a moment while a snapshot is replaced.
  fs::rename(Path("prefs.snapshot"), Path("prefs.snapshot.gen-3"));
  LogLines log;
  auto store = OpenWriter(folder.path(), &log);
  EXPECT_TRUE(SameMaps(store->Entries(), expected));
  EXPECT_EQ(store->TakeRestoredFrom(), std::nullopt);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(Generations, ADeletedSnapshotIsRestoredAndWhatWasLostIsOnlyItsOwnGeneration) {
  // The journals that made the lost snapshot are gone too: the keys they changed come back at
  // their older values, which were once written, and the player is told.
  fs::remove(Path("prefs.snapshot"));
  fs::remove(Path("prefs.journal.gen-2"));
  const prefs::SnapshotHeader older = HeaderOf(Path("prefs.snapshot.gen-2"));
  auto store = OpenWriter(folder.path());
  EXPECT_EQ(store->TakeRestoredFrom(), older.created);
  const auto loaded = store->Entries();
  // Values grow with the session that wrote them: every one loaded was written, none is newer.
  for (const auto& [key, value] : loaded) EXPECT_LE(std::get<std::int32_t>(value), std::get<std::int32_t>(expected.at(key))) << key;
  for (const auto& [key, session] : first_session) {
    if (session != 2) {
      EXPECT_TRUE(loaded.count(key)) << key << " is not only in the lost journal";
    }
  }
}

TEST_F(Generations, AtMostTwoOlderSnapshotsAndTheJournalsTheyNeedAreKept) {
  for (int session = 0; session < 3; ++session) {
    auto store = OpenWriter(folder.path());
    store->SetInt("More", session);
  }
  const prefs::ProfileListing listing = prefs::ListProfile(folder.FileNames());
  ASSERT_EQ(listing.older_snapshots.size(), 2u);
  const std::uint64_t oldest = listing.older_snapshots.begin()->first;
  for (const auto& [number, name] : listing.older_journals) EXPECT_GE(number, oldest) << name;
  EXPECT_GT(HeaderOf(Path("prefs.snapshot")).generation, listing.older_snapshots.rbegin()->first);
}

TEST(ProfileFolder, LeftoversAreRemovedAndAtMostThreeDamagedCopiesAreKept) {
  TempFolder folder;
  { OpenWriter(folder.path())->SetInt("Cash", 1); }
  for (const char* name : {"prefs.snapshot.tmp", "prefs.journal.tmp", "prefs.journal.damaged.tmp"}) {
    WriteFile(folder.path() / name, "half written");
  }
  WriteFile(folder.path() / "notes.tmp", "not the store's");
  for (int round = 0; round < 5; ++round) {
    {
      auto store = OpenWriter(folder.path());
      store->SetInt("Cash", round + 2);
    }
    std::string journal = ReadFile(folder.path() / prefs::kJournalFile);
    journal.back() ^= 0x01;
    WriteFile(folder.path() / prefs::kJournalFile, journal);
  }
  Reopen(folder.path());
  EXPECT_EQ(folder.DamagedFiles(), (std::vector<std::string>{"prefs.journal.damaged-3", "prefs.journal.damaged-4",
                                                             "prefs.journal.damaged-5"}));
  for (const auto& name : folder.FileNames()) {
    EXPECT_FALSE(name.starts_with("prefs.") && name.ends_with(".tmp")) << name;
  }
  EXPECT_TRUE(fs::exists(folder.path() / "notes.tmp"));
}

// Records which calls write, rename or fsync, and on which thread.
class ThreadWatch : public prefs::FileOps {
 public:
  struct Call {
    std::thread::id thread;
    std::string what;
  };
  int Open(const std::string& path, int flags, int mode) override {
    if (flags & (O_WRONLY | O_RDWR)) Note("open " + fs::path(path).filename().string());
    return prefs::FileOps::Open(path, flags, mode);
  }
  int Fsync(int fd) override {
    Note("fsync");
    return prefs::FileOps::Fsync(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Note("rename to " + fs::path(to).filename().string());
    return prefs::FileOps::Rename(from, to);
  }
  std::vector<Call> Taken() {
    std::lock_guard lock(mutex_);
    return std::exchange(calls_, {});
  }
  // Waits until the calls since the last Taken hold `steps` in that order, others between them
  // allowed; the bound only keeps a broken worker from hanging the suite.
  bool WaitFor(const std::vector<std::string>& steps, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] {
      std::size_t next = 0;
      for (const Call& c : calls_)
        if (next < steps.size() && c.what == steps[next]) ++next;
      return next == steps.size();
    });
  }

 private:
  void Note(std::string what) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::this_thread::get_id(), std::move(what)});
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
};

TEST(ProfileWorker, OpeningAndSceneChangesLeaveEveryFileWriteButTheJournalsToTheWorker) {
  TempFolder folder;
  {
    auto store = OpenWriter(folder.path());
    for (int i = 0; i < 200; ++i) store->SetInt(KeyName("Key", static_cast<std::size_t>(i)), i);
  }
  auto ops = std::make_shared<ThreadWatch>();
  prefs::OpenOptions options = Options(ops, 1024);
  options.background_sync = true;
  const auto main = std::this_thread::get_id();
  auto on_main = [&](const std::vector<ThreadWatch::Call>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.thread == main) out.push_back(c.what);
    return out;
  };
  std::vector<ThreadWatch::Call> all;
  // The worker's last steps before a scene change can start the next journal: the spare made
  // ready (its open, its fsync, the folder's fsync).
  const std::vector<std::string> spare_ready = {"open prefs.journal.next", "fsync", "fsync"};
  // A scene change that started a new journal: the spare renamed in, then the next one made ready.
  const std::vector<std::string> rotated = {"rename to prefs.journal", "open prefs.journal.next", "fsync", "fsync"};
  auto store = OpenWriter(folder.path(), nullptr, options);
  ASSERT_TRUE(ops->WaitFor(spare_ready));
  // The main thread only starts a new journal; the snapshot and every fsync are the worker's.
  auto calls = ops->Taken();
  all.insert(all.end(), calls.begin(), calls.end());
  EXPECT_EQ(on_main(calls), (std::vector<std::string>{"rename to prefs.journal.gen-0", "open prefs.journal.tmp",
                                                      "rename to prefs.journal"}));
  for (int scene = 0; scene < 3; ++scene) {
    for (int i = 0; i < 100; ++i) store->SetInt(KeyName("Key", static_cast<std::size_t>(i)), (scene + 1) * 1000 + i);
    store->Sync();
    // The fold of the open, or of the scene before, may still be telling the main thread it is
    // done; once it has, the journal is past its limit and the next Sync hands the spare over.
    for (int tries = 0; tries < 1000000 && !ops->WaitFor(rotated, std::chrono::milliseconds(0)); ++tries) {
      store->Sync();
      std::this_thread::yield();
    }
    ASSERT_TRUE(ops->WaitFor(rotated)) << "scene " << scene;
    calls = ops->Taken();
    all.insert(all.end(), calls.begin(), calls.end());
    // The next journal was made ready by the worker: the scene change only hands it over.
    for (const auto& what : on_main(calls)) ADD_FAILURE() << "scene " << scene << ": " << what << " on the main thread";
  }
  EXPECT_EQ(store->Close(), std::nullopt);
  calls = ops->Taken();
  all.insert(all.end(), calls.begin(), calls.end());
  std::size_t snapshots = 0;
  for (const auto& c : all) {
    if (c.what != "rename to prefs.snapshot") continue;
    ++snapshots;
    EXPECT_NE(c.thread, main) << "a snapshot was put in place on the main thread";
  }
  EXPECT_GE(snapshots, 3u) << "the fold at open and those after the scene changes";
}

}  // namespace
