// What a damaged profile loads as: torn tails give the complete prefix, flipped bytes never give
// a value that was not written, and every damaged file is kept under a new name.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/prefs/profile_loader.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

struct KeyWrite {
  std::string key;
  prefs::Value value;
};

// A profile of two sessions: the first lands in the snapshot when the second opens, the second
// stays in the journal. Keeps the history of every key, and the journal offset of each record.
class DamagedProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(1234);
    auto session = [&](int writes) {
      auto store = OpenWriter(folder.path());
      for (int i = 0; i < writes; ++i) {
        KeyWrite w{KeyName("K", rng() % 12), prefs::Value{}};
        if (rng() % 2) w.value = static_cast<std::int32_t>(rng());
        else w.value = prefs::FloatFromBits(static_cast<std::uint32_t>(rng()));
        if (const auto* v = std::get_if<std::int32_t>(&w.value)) store->SetInt(w.key, *v);
        else store->SetFloat(w.key, std::get<float>(w.value));
        history.push_back(w);
      }
    };
    session(20);
    snapshot_writes = history.size();
    session(30);
    snapshot = ReadFile(folder.path() / prefs::kSnapshotFile);
    journal = ReadFile(folder.path() / prefs::kJournalFile);
    std::size_t offset = prefs::kJournalHeaderSize;
    for (std::size_t i = snapshot_writes; i < history.size(); ++i) {
      record_starts.push_back(offset);
      offset += prefs::kRecordOverhead + history[i].key.size();
    }
    ASSERT_EQ(offset, journal.size());
  }

  // The profile after the first `count` writes.
  prefs::ValueMap StateAfter(std::size_t count) const {
    prefs::ValueMap state;
    for (std::size_t i = 0; i < count; ++i) state[history[i].key] = history[i].value;
    return state;
  }

  // Empty when every value in `loaded` was once written to its key with that type and bits.
  std::string UnwrittenValues(const prefs::ValueMap& loaded) const {
    std::string out;
    for (const auto& [key, value] : loaded) {
      bool found = false;
      for (const auto& w : history) found = found || (w.key == key && prefs::SameValue(w.value, value));
      if (!found) out += key + " ";
    }
    return out;
  }

  void Install(const std::string& snapshot_bytes, const std::string& journal_bytes) {
    for (const auto& name : folder.FileNames()) fs::remove(folder.path() / name);
    WriteFile(folder.path() / prefs::kSnapshotFile, snapshot_bytes);
    WriteFile(folder.path() / prefs::kJournalFile, journal_bytes);
  }

  TempFolder folder;
  std::vector<KeyWrite> history;
  std::size_t snapshot_writes = 0;
  std::string snapshot;
  std::string journal;
  std::vector<std::size_t> record_starts;
};

TEST_F(DamagedProfile, UntouchedFilesLoadEverythingQuietly) {
  LogLines log;
  EXPECT_TRUE(SameMaps(Reopen(folder.path(), &log), StateAfter(history.size())));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(folder.DamagedFiles().empty());
}

TEST_F(DamagedProfile, TornTailAtEveryByteOfTheLastRecordsLoadsTheCompletePrefix) {
  const std::size_t first_cut = record_starts[record_starts.size() - 3];
  for (std::size_t cut = first_cut; cut < journal.size(); ++cut) {
    Install(snapshot, journal.substr(0, cut));
    std::size_t complete = 0;
    while (complete < record_starts.size() && record_starts[complete] < cut &&
           (complete + 1 == record_starts.size() ? journal.size() : record_starts[complete + 1]) <= cut) {
      ++complete;
    }
    const bool on_boundary = std::find(record_starts.begin(), record_starts.end(), cut) != record_starts.end();
    LogLines log;
    const auto loaded = Reopen(folder.path(), &log);
    ASSERT_TRUE(SameMaps(loaded, StateAfter(snapshot_writes + complete)))
        << "cut at " << cut << ": " << Describe(loaded);
    if (on_boundary) {
      EXPECT_TRUE(log.lines.empty()) << "cut at " << cut;
    } else {
      ASSERT_EQ(log.lines.size(), 1u) << "cut at " << cut;
      EXPECT_NE(log.lines[0].find("ends inside a record"), std::string::npos) << log.lines[0];
      ASSERT_EQ(folder.DamagedFiles().size(), 1u);
      EXPECT_EQ(ReadFile(folder.path() / folder.DamagedFiles()[0]), journal.substr(0, cut));
    }
    // The repaired profile reopens as it was, with nothing more set aside.
    LogLines again;
    EXPECT_TRUE(SameMaps(Reopen(folder.path(), &again), loaded));
    EXPECT_TRUE(again.lines.empty());
  }
}

TEST_F(DamagedProfile, FlippedBytesNeverYieldAnUnwrittenValue) {
  std::mt19937 rng(99);
  for (int trial = 0; trial < 5000; ++trial) {
    std::string s = snapshot, j = journal;
    const int flips = 1 + static_cast<int>(rng() % 3);
    for (int f = 0; f < flips; ++f) {
      std::string& target = rng() % 2 ? s : j;
      target[rng() % target.size()] ^= static_cast<char>(1 + rng() % 255);
    }
    const auto loaded = prefs::LoadProfile(s, j);
    ASSERT_EQ(UnwrittenValues(loaded.values), "") << "trial " << trial;
    if (s == snapshot && j == journal) continue;
    EXPECT_TRUE(prefs::LoadedProfile::MustSetAside(loaded.snapshot.verdict) ||
                prefs::LoadedProfile::MustSetAside(loaded.journal.verdict))
        << "trial " << trial << ": damage went unnoticed";
  }
}

TEST_F(DamagedProfile, DamagedFileIsSetAsideWithOneLogLineAndTheRestLoads) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 60; ++trial) {
    const bool in_snapshot = trial % 2 == 0;
    std::string s = snapshot, j = journal;
    std::string& target = in_snapshot ? s : j;
    target[rng() % target.size()] ^= static_cast<char>(1 + rng() % 255);
    Install(s, j);

    LogLines log;
    const auto loaded = Reopen(folder.path(), &log);
    ASSERT_EQ(UnwrittenValues(loaded), "") << "trial " << trial;
    const auto damaged = folder.DamagedFiles();
    // A damaged snapshot takes its journal aside with it: those records rest on a lost base.
    ASSERT_EQ(damaged.size(), in_snapshot ? 2u : 1u) << "trial " << trial;
    ASSERT_EQ(log.lines.size(), damaged.size());
    for (const auto& line : log.lines) EXPECT_NE(line.find("set aside damaged"), std::string::npos) << line;
    if (in_snapshot) {
      EXPECT_EQ(ReadFile(folder.path() / "prefs.snapshot.damaged-1"), s);
      EXPECT_FALSE(loaded.empty()) << "the intact journal still holds values";
    } else {
      EXPECT_EQ(ReadFile(folder.path() / "prefs.journal.damaged-1"), j);
    }
  }
}

TEST_F(DamagedProfile, DamagedFilesAreNeverOverwritten) {
  std::string j = journal;
  j[record_starts[5] + 3] ^= 0x40;
  Install(snapshot, j);
  Reopen(folder.path());
  ASSERT_EQ(folder.DamagedFiles(), std::vector<std::string>{"prefs.journal.damaged-1"});

  // Damage the new journal too: the first kept file stays as it was.
  {
    auto store = OpenWriter(folder.path());
    store->SetInt("After", 1);
  }
  std::string second = ReadFile(folder.path() / prefs::kJournalFile);
  second.back() ^= 0x01;
  WriteFile(folder.path() / prefs::kJournalFile, second);
  Reopen(folder.path());
  EXPECT_EQ(folder.DamagedFiles(), (std::vector<std::string>{"prefs.journal.damaged-1", "prefs.journal.damaged-2"}));
  EXPECT_EQ(ReadFile(folder.path() / "prefs.journal.damaged-1"), j);
  EXPECT_EQ(ReadFile(folder.path() / "prefs.journal.damaged-2"), second);
}

TEST(ProfileLoader, StaleJournalIsIgnoredAndAJournalPastAGapStillCounts) {
  prefs::ValueMap snapshot_values{{"Cash", std::int32_t{10}}, {"Medal", std::int32_t{5}}};
  const std::string snapshot = prefs::EncodeSnapshot(5, snapshot_values, 40);
  std::string older = prefs::EncodeJournalHeader(4);
  prefs::AppendRecord(older, "Cash", std::int32_t{3}, 30);
  std::string newer = prefs::EncodeJournalHeader(6);
  prefs::AppendRecord(newer, "Cash", std::int32_t{4}, 60);

  // Older: a compaction stopped after its snapshot; the snapshot already holds the journal.
  const auto stale = prefs::LoadProfile(snapshot, older);
  EXPECT_EQ(stale.journal.verdict, prefs::FileVerdict::Stale);
  EXPECT_TRUE(SameMaps(stale.values, snapshot_values));
  // Newer, with journal 5 missing: its records are whole key/value pairs written after the
  // snapshot, so they still apply; the journal is kept aside because what came between is gone.
  const auto past_gap = prefs::LoadProfile(snapshot, newer);
  EXPECT_EQ(past_gap.journal.verdict, prefs::FileVerdict::Orphaned);
  const prefs::ValueMap expected{{"Cash", std::int32_t{4}}, {"Medal", std::int32_t{5}}};
  EXPECT_TRUE(SameMaps(past_gap.values, expected)) << Describe(past_gap.values);
}

// The fuzz seeds are written by hand from the documented format; the loader must agree.
TEST(ProfileLoader, HandWrittenFilesDecodeAsDocumented) {
  const std::string input = ReadFile(fs::path(STRIKELINE_SOURCE_DIR) / "tests/fuzz/prefs_loader/snapshot_and_journal");
  ASSERT_GT(input.size(), 2u);
  const std::size_t snapshot_size = prefs::GetU16(input.data());
  const auto loaded = prefs::LoadProfile(input.substr(2, snapshot_size), input.substr(2 + snapshot_size));
  EXPECT_EQ(loaded.snapshot.verdict, prefs::FileVerdict::Intact);
  EXPECT_EQ(loaded.journal.verdict, prefs::FileVerdict::Intact);
  const prefs::ValueMap expected{{"AIMSensitivity", 0.5f},
                                 {"Cash", std::int32_t{-1}},
                                 {"LongestShot", prefs::FloatFromBits(0x7fc00001)},
                                 {"Medal", std::int32_t{5}},
                                 {"ShotAccuracy", -0.0f}};
  EXPECT_TRUE(SameMaps(loaded.values, expected)) << Describe(loaded.values);
}

}  // namespace
