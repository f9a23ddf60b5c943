// The files a profile may find in its folder: a profile written by the first format loads and is
// written again in the current one; anything that is not a regular file is refused with one clear
// message instead of blocking or reading forever; a long journal is read in bounded memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/prefs/prefs_tool.h"
#include "platform/prefs/profile_format.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

const fs::path kFirstFormat = fs::path(STRIKELINE_SOURCE_DIR) / "tests/platform/prefs/first_format_profile";

std::string Listing(const fs::path& folder) {
  std::ostringstream out, err;
  prefs::RunPrefsTool(folder, {}, out, err);
  return out.str();
}

TEST(FirstFormatProfile, LoadsExactlyAndIsWrittenAgainInTheCurrentFormat) {
  // Written by the store before records carried a marker and a write number (two sessions: a
  // snapshot and a journal), with the listing that store's own tool gave for it.
  TempFolder folder;
  for (const char* name : {"prefs.snapshot", "prefs.journal"}) fs::copy_file(kFirstFormat / name, folder.path() / name);
  const std::string expected = ReadFile(kFirstFormat / "listing.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Listing(folder.path()), expected) << "read-only, as it lies";

  LogLines log;
  {
    auto store = OpenWriter(folder.path(), &log);
    store->SetInt("Cash", 851);
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  prefs::SnapshotHeader header;
  EXPECT_EQ(prefs::ParseSnapshotHeader(ReadFile(folder.path() / prefs::kSnapshotFile), true, &header), prefs::HeaderKind::Current);
  std::string after = expected;
  after.replace(after.find("Cash int 850"), 12, "Cash int 851");
  EXPECT_EQ(Listing(folder.path()), after);
  // The first-format snapshot is the oldest generation now, and a later launch has nothing to say.
  EXPECT_TRUE(fs::exists(folder.path() / "prefs.snapshot.gen-2"));
  LogLines again;
  Reopen(folder.path(), &again);
  EXPECT_TRUE(again.lines.empty());
}

TEST(FirstFormatProfile, ATornFirstFormatJournalLoadsItsCompletePrefix) {
  TempFolder folder;
  fs::copy_file(kFirstFormat / "prefs.snapshot", folder.path() / "prefs.snapshot");
  const std::string journal = ReadFile(kFirstFormat / "prefs.journal");
  WriteFile(folder.path() / "prefs.journal", journal.substr(0, journal.size() - 2));  // into "Medal"
  LogLines log;
  const auto loaded = Reopen(folder.path(), &log);
  EXPECT_EQ(std::get<std::int32_t>(loaded.at("Medal")), 5) << "the last write is torn, the one before stands";
  EXPECT_EQ(std::get<std::int32_t>(loaded.at("Cash")), 850);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("ends inside a record"), std::string::npos) << log.lines[0];
  EXPECT_EQ(folder.DamagedFiles(), std::vector<std::string>{"prefs.journal.damaged-1"});
}

// Runs `open` with a bound, so a store that blocks fails the test instead of hanging it.
template <class F>
auto Bounded(F&& open) {
  auto result = std::async(std::launch::async, std::forward<F>(open));
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the open blocked";
    std::_Exit(1);  // the blocked thread cannot be joined
  }
  return result.get();
}

TEST(ProfileFiles, AnythingButARegularFileIsRefusedWithOneMessage) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
  };
  const Case cases[] = {
      {"a FIFO as the journal", "prefs.journal", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is a FIFO, not a regular file"},
      {"a FIFO as the snapshot", "prefs.snapshot", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is a FIFO, not a regular file"},
      {"the journal a link to /dev/zero", "prefs.journal", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a character device, not a regular file"},
      {"the snapshot a link to /dev/zero", "prefs.snapshot", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a character device, not a regular file"},
      {"a folder as the journal", "prefs.journal", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    { OpenWriter(folder.path())->SetInt("Cash", 7); }
    fs::remove(folder.path() / c.name);
    c.make(folder.path() / c.name);

    LogLines log;
    auto store = Bounded([&] { return OpenWriter(folder.path(), &log); });
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.said), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("leaves the profile files untouched"), std::string::npos) << log.lines[0];
    EXPECT_EQ(store->SaveFailure(), std::string(c.name) + ": " + c.said);
    store->SetInt("Cash", 8);
    EXPECT_EQ(store->GetInt("Cash", 0), 8) << "the game goes on from memory";
    store.reset();
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(folder.path() / c.name))) << "left as it was";

    std::ostringstream out, err;
    EXPECT_EQ(Bounded([&] { return prefs::RunPrefsTool(folder.path(), {}, out, err); }), 0);
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
  }
}

TEST(ProfileFiles, ALinkToARegularFileIsReadAsThatFile) {
  TempFolder folder, elsewhere;
  { OpenWriter(elsewhere.path())->SetInt("Cash", 42); }
  fs::create_symlink(elsewhere.path() / "prefs.journal", folder.path() / "prefs.journal");
  EXPECT_EQ(std::get<std::int32_t>(Reopen(folder.path()).at("Cash")), 42);
}

std::size_t LongJournalMegabytes() {
  const char* long_run = std::getenv("STRIKELINE_LONG");
  return long_run && std::string(long_run) == "1" ? 130 : 32;
}

TEST(ProfileFiles, ALongJournalIsReadInBoundedMemory) {
  TempFolder folder;
  const std::size_t megabytes = LongJournalMegabytes();
  WriteOneKeyJournal(folder.path(), megabytes);
  // In a child of its own, so the peak it reports is the open's alone.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = ProcStatusKiB("VmRSS:");
    std::string error;
    auto store = prefs::PrefStore::Open(folder.path(), prefs::Access::ReadOnly, {}, &error);
    const long peak = ProcStatusKiB("VmHWM:");
    long answer[3] = {before, peak, store ? store->GetInt("Cash", -1) : -2};
    if (::write(fds[1], answer, sizeof answer) != sizeof answer) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  long answer[3] = {0, 0, 0};
  ASSERT_EQ(::read(fds[0], answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_GT(answer[2], 1000) << "the last value of the journal";
  const long grown_mib = (answer[1] - answer[0]) / 1024;
  std::cout << megabytes << " MB journal: resident memory grew " << grown_mib << " MiB while it was read\n";
  EXPECT_LT(grown_mib, 16) << "a " << megabytes << " MB journal read in bounded memory";
}

}  // namespace
