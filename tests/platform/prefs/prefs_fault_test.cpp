// The store under failing and interrupted file operations: a compaction stopped at any step, a
// write or fsync that fails, a folder that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>

#include "prefs_test_support.h"

namespace prefs_test {
// Kept in prefs_test, not the unnamed namespace below, so that argument-dependent lookup lets
// GoogleTest find it and print the parameter as a word.
void PrintTo(FailingFileOps::Target target, std::ostream* os) {
  *os << (target == FailingFileOps::Target::Write ? "write" : "fsync");
}
}  // namespace prefs_test

namespace {

using namespace prefs_test;
using Target = FailingFileOps::Target;

std::size_t CountContaining(const std::vector<std::string>& lines, std::string_view text) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Writes to the store and mirrors the last value of each key in `expected`. Keys repeat after 15
// writes and odd and even writes differ in type, so a longer batch also changes types: with 20,
// key 0 gets the float 0 at i = 0 and the int 46 at i = 15.
void WriteBatch(prefs::PrefStore& store, prefs::ValueMap* expected, std::string_view prefix, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string key = KeyName(prefix, static_cast<std::size_t>(i % 15));
    if (i % 2) {
      store.SetInt(key, i * 3 + 1);
      (*expected)[key] = i * 3 + 1;
    } else {
      store.SetFloat(key, static_cast<float>(i) * 0.25f);
      (*expected)[key] = static_cast<float>(i) * 0.25f;
    }
  }
}

// Each round allows one more file operation than the last, on a fresh folder, until the second
// Sync gets through without being stopped. That covers every stopping point without the test
// knowing how many there are.
TEST(CompactionStoppedPartWay, ReopenGivesTheWholeStateAtEveryStep) {
  bool completed = false;
  for (int step = 0; !completed; ++step) {
    ASSERT_LT(step, 100) << "compaction never finished";
    TempFolder folder;
    auto ops = std::make_shared<StoppingFileOps>();
    prefs::ValueMap expected;
    {
      auto store = OpenWriter(folder.path(), nullptr, Options(ops, 0));  // every Sync compacts
      WriteBatch(*store, &expected, "Old", 20);
      store->Sync();
      WriteBatch(*store, &expected, "New", 20);
      // Armed only after the "New" writes have gone to the store, so the stop can hit nothing but
      // the Sync that follows, and the full state is expected at every step.
      ops->StopAfter(step);
      store->Sync();
      // Read while the store is still open, so operations done by its closing don't count as part
      // of the compaction.
      completed = !ops->stopped();
    }
    LogLines log;
    const auto loaded = Reopen(folder.path(), &log);
    EXPECT_TRUE(SameMaps(loaded, expected)) << "stopped after step " << step << ": " << Describe(loaded);
    // An interrupted compaction is an ordinary state, not damage.
    EXPECT_TRUE(log.lines.empty()) << "step " << step << ": " << log.lines.front();
    EXPECT_TRUE(folder.DamagedFiles().empty()) << "step " << step;
  }
}

TEST(CompactionStoppedPartWay, RepairOfATornJournalLosesNothingAtAnyStep) {
  bool completed = false;
  for (int step = 0; !completed; ++step) {
    ASSERT_LT(step, 100);
    TempFolder folder;
    prefs::ValueMap expected;
    {
      auto store = OpenWriter(folder.path());
      WriteBatch(*store, &expected, "K", 10);
    }
    const fs::path journal = folder.path() / prefs::kJournalFile;
    fs::resize_file(journal, fs::file_size(journal) - 3);  // tears the last record
    const std::string torn = ReadFile(journal);
    // K9 was the last of ten writes and its key's only one, so with its record torn there is no
    // earlier value to fall back on.
    expected.erase("K9");

    auto ops = std::make_shared<StoppingFileOps>();
    // Set before the store opens, because the repair under test happens during the open. The
    // result is read after the store is gone, so a stop while closing counts too.
    ops->StopAfter(step);
    { auto store = OpenWriter(folder.path(), nullptr, Options(ops)); }
    completed = !ops->stopped();

    const auto loaded = Reopen(folder.path());
    EXPECT_TRUE(SameMaps(loaded, expected)) << "step " << step << ": " << Describe(loaded);
    // A stop before the repair finished sets the same bytes aside once more at the next launch.
    const auto damaged = folder.DamagedFiles();
    ASSERT_FALSE(damaged.empty()) << "step " << step;
    for (const auto& name : damaged) EXPECT_EQ(ReadFile(folder.path() / name), torn) << name;
  }
}

// The parameters are the kind of call that fails and which such call it is, counted from the
// moment FailNth is called.
class IoFailure : public ::testing::TestWithParam<std::tuple<Target, int>> {};

TEST_P(IoFailure, IsLoggedOnceKeepsEarlierDataAndIsRepairedByTheNextSync) {
  const auto [target, nth] = GetParam();
  TempFolder folder;
  auto ops = std::make_shared<FailingFileOps>();
  LogLines log;
  prefs::ValueMap before, expected;
  // The low limit lets a Sync compact as well as append, so the failing call can fall in either
  // kind of work.
  auto store = OpenWriter(folder.path(), &log, Options(ops, 200));
  WriteBatch(*store, &before, "Before", 20);
  store->Sync();
  expected = before;

  ops->FailNth(target, nth, target == Target::Write ? ENOSPC : EIO);
  for (int i = 0; i < 4; ++i) {
    // Each round has its own prefix and stays under 15 writes, so no "During" key is written
    // twice.
    WriteBatch(*store, &expected, KeyName("During", static_cast<std::size_t>(i)), 10);
    store->Sync();
  }
  // The game reads on from memory.
  EXPECT_TRUE(SameMaps(store->Entries(), expected));
  EXPECT_EQ(CountContaining(log.lines, "goes on from memory"), 1u);

  // What is on disk now, as a launch after a kill would find it: everything from before the
  // failure, and nothing that was never written.
  std::string error;
  // Opened read-only beside the live writer, so the files are seen before any retry or closing
  // save can change them.
  auto reader = prefs::PrefStore::Open(folder.path(), prefs::Access::ReadOnly, {}, &error);
  ASSERT_NE(reader, nullptr);
  const auto on_disk = reader->Entries();
  for (const auto& [key, value] : before) {
    ASSERT_TRUE(on_disk.count(key)) << key;
    EXPECT_TRUE(prefs::SameValue(on_disk.at(key), value)) << key;
  }
  // Keys from "During" may be missing here, since their writes may have failed, but one that is
  // present must hold its single written value.
  for (const auto& [key, value] : on_disk) {
    ASSERT_TRUE(expected.count(key)) << key;
    EXPECT_TRUE(prefs::SameValue(expected.at(key), value)) << key;  // each key is written once
  }

  ops->Heal();
  store->Sync();
  EXPECT_EQ(CountContaining(log.lines, "written to disk again"), 1u);
  store.reset();
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), expected));
}

// Range leaves out its end, so this makes calls 1 to 8 for both targets, 16 tests. The names, such
// as Write3, use only letters and digits because GoogleTest requires it.
INSTANTIATE_TEST_SUITE_P(EveryEarlyCall, IoFailure,
                         ::testing::Combine(::testing::Values(Target::Write, Target::Fsync), ::testing::Range(1, 9)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Target::Write ? "Write" : "Fsync") +
                                  std::to_string(std::get<1>(info.param));
                         });

// A folder the game may not write: every file it would create or replace is refused.
class ReadOnlyFolderOps : public NoSyncFileOps {
 public:
  bool read_only = true;
  // Plain reads pass, since O_RDONLY sets neither flag, which is why the saved profile can still
  // load. Errors are returned as negative errno values.
  int Open(const std::string& path, int flags, int mode) override {
    if (read_only && (flags & (O_WRONLY | O_RDWR))) return -EROFS;
    return NoSyncFileOps::Open(path, flags, mode);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return read_only ? -EROFS : NoSyncFileOps::Rename(from, to);
  }
};

TEST(ReadOnlyFolder, GameRunsFromMemoryAndWritesOnceTheFolderIsWritable) {
  TempFolder folder;
  prefs::ValueMap expected;
  {
    auto store = OpenWriter(folder.path());
    WriteBatch(*store, &expected, "Saved", 5);
  }
  auto ops = std::make_shared<ReadOnlyFolderOps>();
  LogLines log;
  auto store = OpenWriter(folder.path(), &log, Options(ops));
  EXPECT_TRUE(SameMaps(store->Entries(), expected)) << "the profile still loads";
  WriteBatch(*store, &expected, "Played", 8);
  store->Sync();
  store->Sync();
  // The open, eight writes and two Syncs all meet the refusal, yet it is told once.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Read-only file system"), std::string::npos) << log.lines[0];
  // Played1 was written at i = 1 as 1 * 3 + 1.
  EXPECT_EQ(store->GetInt("Played1", 0), 4);

  ops->read_only = false;
  // No key is set again after the folder becomes writable, so the eight "Played" values must reach
  // the disk from memory.
  store->Sync();
  store.reset();
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), expected));
}

}  // namespace
