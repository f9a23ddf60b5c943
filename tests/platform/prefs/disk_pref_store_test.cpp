/*
 * Checks that preferences written to a folder come back the same after the store is closed and
 * opened again, whether they were last held in the journal or in a snapshot. Most tests open a
 * writer, let it go out of scope, and then read the folder through a new store. That order
 * matters, because a folder takes one writer at a time. The compaction limit in the options steers
 * which path the data takes, and replaceable file operations stand in for real fsyncs or count
 * them.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <limits>

#include "platform/prefs/disk_pref_store.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;
using prefs::Access;
using prefs::PrefStore;

// Floats are made from their bit patterns so that a NaN with a chosen payload can be written down
// exactly.
float FromBits(std::uint32_t bits) { return prefs::FloatFromBits(bits); }


TEST(DiskPrefStore, WritesSurviveReopenThroughJournalAndSnapshot) {
  TempFolder folder;
  prefs::ValueMap expected;
  // A tiny compaction limit folds most of the writes into snapshots along the way.
  for (std::size_t compact_bytes : {std::size_t{1} << 20, std::size_t{64}}) {
    for (int round = 0; round < 4; ++round) {
      auto store = OpenWriter(folder.path(), nullptr, Options(std::make_shared<NoSyncFileOps>(), compact_bytes));
      // expected carries over between rounds, so each opening has to bring back everything from
      // all the rounds before it, not just the last one.
      ASSERT_TRUE(SameMaps(store->Entries(), expected)) << Describe(store->Entries());
      for (int i = 0; i < 50; ++i) {
        // 7 and 23 share no factor, so any 23 writes in a row touch every key once, and 50 writes
        // touch each at least twice. In round 0, index 0 gets a float at i = 0 and integers at i =
        // 23 and 46, so types change on the way too.
        const std::string key = KeyName("Key", static_cast<std::size_t>((i * 7 + round) % 23));
        if (i % 3 == 0) {
          store->SetFloat(key, static_cast<float>(i) / 8.0f + static_cast<float>(round));
          expected[key] = static_cast<float>(i) / 8.0f + static_cast<float>(round);
        } else {
          store->SetInt(key, i * 1000 - round);
          expected[key] = i * 1000 - round;
        }
        // Syncs come at i = 0, 10, 20, 30 and 40. The last nine writes of a round are left for the
        // closing of the store to keep.
        if (i % 10 == 0) store->Sync();
      }
    }
  }
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), expected));
}

TEST(DiskPrefStore, FallbacksAndTypes) {
  TempFolder folder;
  {
    auto store = OpenWriter(folder.path());
    store->SetInt("Cash", 200);
    store->SetFloat("AIMSensitivity", 0.3f);
    store->SetInt("Switched", 1);
    store->SetFloat("Switched", 2.5f);  // a key takes the type of its last write
  }
  // The first store is gone by now, as a second writer would be refused while it lived.
  auto store = OpenWriter(folder.path());
  struct Case {
    const char* key;
    std::int32_t int_fallback;
    std::int32_t int_expected;
    float float_fallback;
    float float_expected;
  };
  const Case cases[] = {
      {"Cash", 7, 200, 0.5f, 0.5f},                // int key read as float: the fallback
      {"AIMSensitivity", 4, 4, 1.0f, 0.3f},        // float key read as int: the fallback
      {"Switched", -1, -1, 9.0f, 2.5f},
      {"Missing", 1, 1, 1.0f, 1.0f},
      {"", 3, 3, 3.5f, 3.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store->GetInt(c.key, c.int_fallback), c.int_expected) << c.key;
    EXPECT_EQ(store->GetFloat(c.key, c.float_fallback), c.float_expected) << c.key;
  }
  // With no fallback given, a missing key reads as zero.
  EXPECT_EQ(store->GetInt("Missing"), 0);
  EXPECT_EQ(store->GetFloat("Missing"), 0.0f);
}

TEST(DiskPrefStore, ExtremeValuesRoundTripBitForBit) {
  const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                               std::numeric_limits<std::int32_t>::max()};
  const std::uint32_t float_bits[] = {
      0x00000000, 0x80000000,              // +0.0, -0.0
      0x7f800000, 0xff800000,              // infinities
      0x7fc00000, 0xffc00000, 0x7fc00001,  // quiet NaNs, one with a payload
      0x7f800001, 0x7fbfffff, 0xffbfffff,  // signalling NaNs
      0x00000001, 0x807fffff,              // subnormals
      0x7f7fffff, 0x3dcccccd,              // largest finite, 0.1f
  };
  TempFolder folder;
  // A limit of 1 << 20 bytes is far more than these few writes fill, so they stay in the journal.
  // A limit of 0 sends them through a snapshot.
  for (bool through_snapshot : {false, true}) {
    {
      auto store = OpenWriter(folder.path(), nullptr, Options(std::make_shared<NoSyncFileOps>(), through_snapshot ? 0 : 1 << 20));
      for (std::size_t i = 0; i < std::size(ints); ++i) store->SetInt(KeyName("i", i), ints[i]);
      for (std::size_t i = 0; i < std::size(float_bits); ++i) store->SetFloat(KeyName("f", i), FromBits(float_bits[i]));
    }
    auto store = OpenWriter(folder.path());
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->GetInt(KeyName("i", i), 42), ints[i]);
    for (std::size_t i = 0; i < std::size(float_bits); ++i) {
      // Bits are compared because == would fail for every NaN and would take -0.0 for +0.0. The
      // fallback of 42 is none of the stored values, so a lost key cannot pass for a kept one.
      EXPECT_EQ(prefs::FloatBits(store->GetFloat(KeyName("f", i), 42.0f)), float_bits[i])
          << "snapshot=" << through_snapshot << " case " << i;
    }
  }
}

TEST(DiskPrefStore, SecondWriterIsRefusedReaderIsNot) {
  TempFolder folder;
  auto writer = OpenWriter(folder.path());
  writer->SetInt("Cash", 5);

  std::string error;
  EXPECT_EQ(PrefStore::Open(folder.path(), Access::ReadWrite, {}, &error), nullptr);
  EXPECT_NE(error.find("in use by another Strikeline process"), std::string::npos) << error;

  auto reader = PrefStore::Open(folder.path(), Access::ReadOnly, {}, &error);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetInt("Cash", 0), 5);  // the write is in the kernel already

  // Destroying the writer gives up its hold on the folder, so a new one can open it within the
  // same process.
  writer.reset();
  EXPECT_NE(PrefStore::Open(folder.path(), Access::ReadWrite, {}, &error), nullptr);
}

TEST(DiskPrefStore, ReadOnlyOpenOfAMissingProfileCreatesNothing) {
  TempFolder folder;
  const auto missing = folder.path() / "never-played";
  std::string error;
  auto reader = PrefStore::Open(missing, Access::ReadOnly, {}, &error);
  // A missing profile is an empty store and not an error for a reader, so the result is not null.
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->Entries().empty());
  EXPECT_FALSE(fs::exists(missing));
}

// Signals each fsync, so the test can wait for the worker without any clock of its own.
class FsyncSignal : public prefs::FileOps {
 public:
  // Reports success without touching the disk. The count changes under the mutex, since the worker
  // calls this from its own thread while the test reads it.
  int Fsync(int) override {
    std::lock_guard lock(mutex);
    ++fsyncs;
    changed.notify_all();
    return 0;
  }
  std::mutex mutex;
  std::condition_variable changed;
  int fsyncs = 0;
};

TEST(DiskPrefStore, WorkerFsyncsAWriteWithoutBeingAsked) {
  TempFolder folder;
  auto ops = std::make_shared<FsyncSignal>();
  prefs::OpenOptions options = Options(ops);
  options.background_sync = true;
  auto store = OpenWriter(folder.path(), nullptr, options);
  // Opening may already have synced, so the test looks for a rise above this count and not for a
  // fixed number.
  int before;
  {
    std::lock_guard lock(ops->mutex);
    before = ops->fsyncs;
  }
  store->SetInt("Cash", 1);
  // The worker may have synced before this lock is taken. The wait tests its condition first, so a
  // signal sent too early is not missed.
  std::unique_lock lock(ops->mutex);
  // The bound only keeps a broken worker from hanging the suite; the worker needs a fraction of it.
  EXPECT_TRUE(ops->changed.wait_for(lock, std::chrono::seconds(30), [&] { return ops->fsyncs > before; }));
}

TEST(DiskPrefStore, LongKeyStaysInMemoryAndDoesNotBreakTheFile) {
  TempFolder folder;
  LogLines log;
  // One byte over the longest key the store will write to disk.
  const std::string long_key(prefs::kMaxKeyBytes + 1, 'k');
  {
    auto store = OpenWriter(folder.path(), &log, Options(std::make_shared<NoSyncFileOps>(), 0));
    store->SetInt(long_key, 3);
    store->SetInt("Cash", 9);
    EXPECT_EQ(store->GetInt(long_key, 0), 3);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  LogLines reopen_log;
  auto values = Reopen(folder.path(), &reopen_log);
  // The reopened file reads without a complaint. The long key is absent from it, while Cash,
  // written after that key, is kept.
  EXPECT_TRUE(reopen_log.lines.empty());
  EXPECT_EQ(values.count(long_key), 0u);
  EXPECT_EQ(std::get<std::int32_t>(values.at("Cash")), 9);
}

}  // namespace
