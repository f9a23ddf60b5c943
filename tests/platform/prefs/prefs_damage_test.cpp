// Damage costs at most the records it touches. Single-byte flips anywhere in a freshly quit
// profile's snapshot, in a 300-record journal, or in a snapshot with nothing behind it, each lose
// at most the one key whose record they hit, and never give a value that was not written; an
// older value is never taken over a newer one whatever order the files say.
// STRIKELINE_LONG=1 (./test --long) runs 20,000 flips of each kind instead of 2,000.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "platform/prefs/disk_pref_store.h"
#include "platform/prefs/profile_files.h"
#include "platform/prefs/profile_loader.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

int Flips() {
  const char* long_run = std::getenv("STRIKELINE_LONG");
  return long_run && std::string(long_run) == "1" ? 20000 : 2000;
}

// A profile played through real sessions of the store, then read back as it lies on disk.
struct PlayedProfile {
  prefs::MemoryFiles files;
  std::map<std::string, std::vector<prefs::Value>, std::less<>> history;  // every value each key held
  prefs::ValueMap latest;

  void Write(prefs::PrefStore& store, const std::string& key, const prefs::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    else store.SetFloat(key, std::get<float>(value));
    history[key].push_back(value);
    latest[key] = value;
  }
  void ReadFolder(const TempFolder& folder) {
    for (const auto& name : folder.FileNames()) {
      if (name != prefs::kLockFile) files.files[name] = ReadFile(folder.path() / name);
    }
  }
};

// The keys of a played game: stories, levels, items and quests over the game's own key names.
std::string GameKey(std::mt19937& rng) {
  static const char* const kPlain[] = {"Cash", "Medal", "Star", "Grenade", "Health", "Armor", "TotalEnemyKillShot",
                                       "TotalEnemyKillHeadShot", "ShotAccuracy", "LongestShot", "GamePlayTime",
                                       "LevelToPlay", "LastStoryIndex", "AIMSensitivity", "GlobalMusicVolume"};
  switch (rng() % 4) {
    case 0: return kPlain[rng() % std::size(kPlain)];
    case 1: return std::to_string(rng() % 5) + "StoryLevelStars" + std::to_string(rng() % 20);
    case 2: return "ItemBuyStatus" + std::to_string(rng() % 3) + std::to_string(rng() % 12);
    default: return "QuestCompleted" + std::to_string(rng() % 30);
  }
}

prefs::Value GameValue(std::mt19937& rng, const std::string& key) {
  const bool is_float = key == "ShotAccuracy" || key == "LongestShot" || key == "AIMSensitivity" || key == "GlobalMusicVolume";
  if (is_float) return static_cast<float>(rng() % 10000) / 100.0f;
  return static_cast<std::int32_t>(rng() % 100000);
}

// 160 keys from a first session, then sessions that each change some of them.
void PlaySessions(PlayedProfile& played, const TempFolder& folder, int later_sessions, int writes_per_session) {
  std::mt19937 rng(160);
  {
    auto store = OpenWriter(folder.path());
    while (played.latest.size() < 160) {
      const std::string key = GameKey(rng);
      played.Write(*store, key, GameValue(rng, key));
    }
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : played.latest) keys.push_back(key);
  for (int session = 0; session < later_sessions; ++session) {
    auto store = OpenWriter(folder.path());
    for (int i = 0; i < writes_per_session; ++i) {
      const std::string& key = keys[rng() % keys.size()];
      prefs::Value value = GameValue(rng, key);
      while (prefs::SameValue(value, played.latest.at(key))) value = GameValue(rng, key);
      played.Write(*store, key, value);
    }
  }
}

struct FlipResult {
  double mean_lost = 0;
  std::size_t most_lost = 0;
  std::size_t unwritten = 0;
  std::size_t unnoticed = 0;
};

FlipResult FlipRun(const PlayedProfile& played, const std::string& target, int flips, std::uint32_t seed) {
  std::mt19937 rng(seed);
  FlipResult result;
  std::size_t lost_total = 0;
  const std::string& original = played.files.files.at(target);
  for (int trial = 0; trial < flips; ++trial) {
    prefs::MemoryFiles files = played.files;
    std::string& bytes = files.files[target];
    bytes[rng() % original.size()] ^= static_cast<char>(1 + rng() % 255);
    const prefs::ProfileLoad load = prefs::LoadProfileFiles(files);
    std::size_t lost = 0;
    for (const auto& [key, value] : played.latest) {
      const prefs::StoredValue* got = load.table.Find(key);
      if (!got || !prefs::SameValue(prefs::ValueOf(*got), value)) ++lost;
    }
    load.table.ForEach([&](std::string_view key, const prefs::StoredValue& stored) {
      const auto it = played.history.find(key);
      const bool written = it != played.history.end() &&
                           std::any_of(it->second.begin(), it->second.end(),
                                       [&](const prefs::Value& v) { return prefs::SameValue(v, prefs::ValueOf(stored)); });
      if (!written) ++result.unwritten;
    });
    const bool noticed = std::any_of(load.files.begin(), load.files.end(), [](const prefs::FileReport& f) {
      return prefs::MustSetAside(f.verdict);
    });
    if (!noticed) ++result.unnoticed;
    lost_total += lost;
    result.most_lost = std::max(result.most_lost, lost);
  }
  result.mean_lost = static_cast<double>(lost_total) / flips;
  return result;
}

void ExpectAtMostOneKeyLost(const char* what, const FlipResult& r, int flips) {
  std::cout << what << ": " << flips << " flips, mean keys losing their latest value " << r.mean_lost
            << ", most in one flip " << r.most_lost << ", values never written " << r.unwritten << "\n";
  EXPECT_LE(r.mean_lost, 1.0) << what;
  EXPECT_LE(r.most_lost, 1u) << what;
  EXPECT_EQ(r.unwritten, 0u) << what;
  EXPECT_EQ(r.unnoticed, 0u) << what << ": damage that went unnoticed";
}

TEST(SingleByteFlips, AFreshlyQuitProfileLosesAtMostTheKeyTheFlipHits) {
  TempFolder folder;
  PlayedProfile played;
  PlaySessions(played, folder, 4, 30);
  { OpenWriter(folder.path()); }  // a launch and a quit: the whole profile is in the snapshot
  played.ReadFolder(folder);
  ASSERT_EQ(played.files.files.at(std::string(prefs::kJournalFile)).size(), prefs::kJournalHeaderSize);
  ExpectAtMostOneKeyLost("freshly quit 160-key profile, prefs.snapshot", FlipRun(played, "prefs.snapshot", Flips(), 1), Flips());
}

TEST(SingleByteFlips, AJournalOf300RecordsLosesAtMostTheRecordTheFlipHits) {
  TempFolder folder;
  PlayedProfile played;
  PlaySessions(played, folder, 1, 300);
  played.ReadFolder(folder);
  const auto journal = prefs::LoadProfile(std::nullopt, played.files.files.at(std::string(prefs::kJournalFile))).journal;
  ASSERT_EQ(journal.records, 300u);
  ExpectAtMostOneKeyLost("300-record journal, prefs.journal", FlipRun(played, "prefs.journal", Flips(), 2), Flips());
}

TEST(SingleByteFlips, ASnapshotWithNothingBehindItLosesAtMostOneKey) {
  TempFolder folder;
  PlayedProfile played;
  PlaySessions(played, folder, 0, 0);
  {
    // An import: a snapshot whose floor leaves every older file out of the profile.
    std::string error;
    auto store = prefs::PrefStore::Open(folder.path(), prefs::Access::ReadWrite, {}, &error,
                                        Options(std::make_shared<NoSyncFileOps>()));
    ASSERT_EQ(static_cast<prefs::DiskPrefStore&>(*store).Replace(played.latest), std::nullopt);
  }
  played.ReadFolder(folder);
  ASSERT_EQ(prefs::ListProfile(folder.FileNames()).older_snapshots.size(), 0u);
  ExpectAtMostOneKeyLost("imported profile, prefs.snapshot", FlipRun(played, "prefs.snapshot", Flips(), 3), Flips());
}

TEST(WriteOrder, AnOlderValueNeverReplacesANewerOne) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::int32_t, std::uint64_t>> writes;  // value, write number, in file order
    std::int32_t expected;
  };
  const Case cases[] = {
      {"in order", {{1, 5}, {2, 6}, {3, 7}}, 3},
      {"newest first", {{3, 7}, {1, 5}, {2, 6}}, 3},
      {"same write twice", {{4, 9}, {4, 9}}, 4},
  };
  for (const Case& c : cases) {
    prefs::ProfileTable table;
    for (const auto& [value, number] : c.writes) table.Merge("Cash", value, number);
    ASSERT_NE(table.Find("Cash"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(prefs::ValueOf(*table.Find("Cash"))), c.expected) << c.what;
  }

  // Across files: a stale journal whose header is damaged cannot be told stale by its number,
  // yet its older records do not undo the snapshot's.
  prefs::ValueMap newest{{"Cash", std::int32_t{900}}, {"Medal", std::int32_t{7}}};
  const std::string snapshot = prefs::EncodeSnapshot(3, newest, 50);
  std::string stale = prefs::EncodeJournalHeader(2);
  prefs::AppendRecord(stale, "Cash", std::int32_t{100}, 41);
  prefs::AppendRecord(stale, "Grenade", std::int32_t{5}, 42);
  stale[9] ^= 0x10;  // the number in the header
  const auto loaded = prefs::LoadProfile(snapshot, stale);
  EXPECT_EQ(loaded.journal.verdict, prefs::FileVerdict::Damaged);
  const prefs::ValueMap expected{{"Cash", std::int32_t{900}}, {"Grenade", std::int32_t{5}}, {"Medal", std::int32_t{7}}};
  EXPECT_TRUE(SameMaps(loaded.values, expected)) << Describe(loaded.values);
}

TEST(WriteOrder, WritesGoOnNumberedAfterEverythingLoaded) {
  TempFolder folder;
  for (int session = 0; session < 3; ++session) {
    auto store = OpenWriter(folder.path());
    store->SetInt("Cash", session);
  }
  // Whatever the files, each later write outranks every record on disk.
  const auto loaded = Reopen(folder.path());
  EXPECT_EQ(std::get<std::int32_t>(loaded.at("Cash")), 2);
  prefs::MemoryFiles files;
  for (const auto& name : folder.FileNames()) files.files[name] = ReadFile(folder.path() / name);
  const prefs::ProfileLoad load = prefs::LoadProfileFiles(files);
  EXPECT_EQ(load.last_write, 3u);
  EXPECT_EQ(load.table.Find("Cash")->write_number, 3u);
}

}  // namespace

namespace {

using namespace prefs_test;

// The fuzz seeds of the current format are written by hand from the documented format; the loader
// must agree with them.
TEST(ProfileLoader, HandWrittenCurrentFormatFilesDecodeAsDocumented) {
  auto load = [](const char* seed) {
    const std::string input = ReadFile(fs::path(STRIKELINE_SOURCE_DIR) / "tests/fuzz/prefs_loader" / seed);
    EXPECT_GT(input.size(), 2u) << seed;
    const std::size_t snapshot_size = prefs::GetU16(input.data());
    std::optional<std::string> snapshot;
    if (snapshot_size != 0xFFFF) snapshot = input.substr(2, snapshot_size);
    return prefs::LoadProfile(snapshot, input.substr(2 + (snapshot ? snapshot->size() : 0)));
  };
  const auto resynchronised = load("resynchronised_journal");
  EXPECT_EQ(resynchronised.snapshot.verdict, prefs::FileVerdict::Intact);
  EXPECT_EQ(resynchronised.journal.verdict, prefs::FileVerdict::Damaged);
  EXPECT_EQ(resynchronised.journal_records, 2u) << "the record after the damaged one is read";
  const prefs::ValueMap expected{{"AIMSensitivity", 0.5f},
                                 {"Cash", std::int32_t{-1}},
                                 {"LongestShot", prefs::FloatFromBits(0x7fc00001)},
                                 {"Medal", std::int32_t{5}}};
  EXPECT_TRUE(SameMaps(resynchronised.values, expected)) << Describe(resynchronised.values);

  const auto filler = load("journal_with_page_filler");
  EXPECT_EQ(filler.journal.verdict, prefs::FileVerdict::Intact);
  const prefs::ValueMap keys{{"Key0", std::int32_t{0}}, {"Key1", std::int32_t{1}}, {"Key2", std::int32_t{2}}};
  EXPECT_TRUE(SameMaps(filler.values, keys)) << Describe(filler.values);
}

}  // namespace
