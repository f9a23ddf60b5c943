// A failure to save is told: the store says why the profile is not all on disk (what the window's
// notice and the driver's "durable" answer show) until writes reach the disk again, and the final
// save at quit reports it. Old data stays untouched. Permission cases run as an unprivileged user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "prefs_test_support.h"
#include "support/unprivileged.h"

namespace {

using namespace prefs_test;
using test_support::FolderForUnprivileged;
using test_support::RunUnprivileged;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Every file of a folder with its bytes, to see that nothing was touched.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename() != prefs::kLockFile) out[e.path().filename().string()] = ReadFile(e.path());
  }
  return out;
}

TEST(SaveFailure, ADiskThatFillsUpIsToldUntilWritesReachItAgain) {
  TempFolder folder;
  auto ops = std::make_shared<FailingFileOps>();
  auto store = OpenWriter(folder.path(), nullptr, Options(ops));
  store->SetInt("Cash", 200);
  EXPECT_EQ(store->SaveFailure(), std::nullopt);

  ops->FailNth(FailingFileOps::Target::Write, 1, ENOSPC);
  store->SetInt("Cash", 300);
  EXPECT_EQ(store->SaveFailure(), "No space left on device");
  store->Sync();  // a scene change tries again, and the disk is still full
  EXPECT_EQ(store->SaveFailure(), "No space left on device");

  ops->Heal();
  store->Sync();
  EXPECT_EQ(store->SaveFailure(), std::nullopt);
  EXPECT_EQ(store->Close(), std::nullopt);
  EXPECT_EQ(std::get<std::int32_t>(Reopen(folder.path()).at("Cash")), 300);
}

TEST(SaveFailure, AFinalSaveThatFailsIsReported) {
  TempFolder folder;
  auto ops = std::make_shared<FailingFileOps>();
  auto store = OpenWriter(folder.path(), nullptr, Options(ops));
  ops->FailNth(FailingFileOps::Target::Fsync, 1, EIO);
  store->SetInt("Cash", 5);
  EXPECT_EQ(store->Close(), "Input/output error");
}

TEST(SaveFailure, AKeyTooLongToStoreIsToldForTheRestOfTheRun) {
  TempFolder folder;
  auto store = OpenWriter(folder.path());
  store->SetInt(std::string(prefs::kMaxKeyBytes + 1, 'k'), 1);
  const std::string reason = "a key of 65536 bytes is too long to store";
  EXPECT_EQ(store->SaveFailure(), reason);
  store->SetInt("Cash", 9);  // other keys are written, but the long one never can be
  store->Sync();
  EXPECT_EQ(store->SaveFailure(), reason);
  EXPECT_EQ(store->Close(), reason);
  EXPECT_EQ(std::get<std::int32_t>(Reopen(folder.path()).at("Cash")), 9);
}

// A saved profile in a folder the unprivileged user owns: folded into a snapshot with an empty
// journal in use, or with its writes still in the journal (the next launch starts a new one).
fs::path SavedProfile(const TempFolder& scratch, bool folded = true) {
  const fs::path profile = FolderForUnprivileged(scratch.path(), "profile");
  {
    auto store = OpenWriter(profile);
    store->SetInt("Cash", 200);
    store->SetFloat("AIMSensitivity", 0.5f);
  }
  if (folded) OpenWriter(profile);
  for (const auto& e : fs::directory_iterator(profile)) {
    if (::chown(e.path().c_str(), 65534, 65534) != 0 && ::geteuid() == 0) ADD_FAILURE() << "chown " << e.path();
  }
  return profile;
}

// What the unprivileged part of a test saw, one "name=value" a line.
std::string Saw(prefs::PrefStore* store, const std::string& error) {
  if (!store) return "refused=" + error;
  std::ostringstream out;
  out << "cash=" << store->GetInt("Cash", -1) << "\n";
  store->SetInt("Cash", 777);
  out << "failure=" << store->SaveFailure().value_or("none") << "\n";
  out << "read=" << store->GetInt("Cash", -1) << "\n";
  out << "close=" << store->Close().value_or("none") << "\n";
  return out.str();
}

std::string RunStore(const fs::path& profile) {
  std::string error;
  auto store = prefs::PrefStore::Open(profile, prefs::Access::ReadWrite, {}, &error);
  return Saw(store.get(), error);
}

TEST(SaveFailure, AnUnreadableProfileFileIsToldAndLeftUntouched) {
  TempFolder scratch;
  const fs::path profile = SavedProfile(scratch);
  ::chmod((profile / "prefs.journal").c_str(), 0);
  const auto before = Contents(profile);
  const auto run = RunUnprivileged([&] { return RunStore(profile); });
  if (!run.ran) GTEST_SKIP() << "needs an unprivileged user: " << run.skipped;
  EXPECT_NE(run.output.find("failure=prefs.journal: Permission denied"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("read=777"), std::string::npos) << "the game goes on from memory: " << run.output;
  EXPECT_NE(run.output.find("close=prefs.journal: Permission denied"), std::string::npos) << run.output;
  EXPECT_EQ(Contents(profile), before);
}

TEST(SaveFailure, AReadOnlyProfileIsToldAndLeftUntouched) {
  struct Case {
    const char* what;
    bool folded;
    bool files_read_only;
  };
  for (const Case c : {Case{"folder and files read-only", true, true}, Case{"folder read-only, a journal to fold", false, false}}) {
    SCOPED_TRACE(c.what);
    TempFolder scratch;
    const fs::path profile = SavedProfile(scratch, c.folded);
    if (c.files_read_only) {
      for (const auto& e : fs::directory_iterator(profile)) ::chmod(e.path().c_str(), 0444);
    }
    ::chmod(profile.c_str(), 0555);
    const auto before = Contents(profile);
    const auto run = RunUnprivileged([&] { return RunStore(profile); });
    if (!run.ran) GTEST_SKIP() << "needs an unprivileged user: " << run.skipped;
    EXPECT_NE(run.output.find("cash=200"), std::string::npos) << "the profile still loads: " << run.output;
    EXPECT_NE(run.output.find("failure=Permission denied"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("close=Permission denied"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(profile), before);
  }
}

// The executable as QA runs it, as the unprivileged user: the answers, the status, the last words.
std::string RunBinary(const std::string& args, const fs::path& input) {
  const std::string command = Quoted(STRIKELINE_BINARY) + " " + args + " < " + Quoted(input.string()) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "no pipe";
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = ::pclose(pipe);
  return "status=" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n" + text;
}

TEST(SaveFailure, TheDriverAnswersNotDurableAndTheRunEndsWithStatusOne) {
  TempFolder scratch;
  const fs::path profile = SavedProfile(scratch, false);
  ::chmod(profile.c_str(), 0555);
  const fs::path input = scratch.path() / "in.jsonl";
  WriteFile(input, "{\"cmd\":\"set_pref\",\"key\":\"Cash\",\"int\":5}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n");
  ::chmod(input.c_str(), 0644);
  const auto run = RunUnprivileged([&] { return RunBinary("--automation --profile " + Quoted(profile.string()), input); });
  if (!run.ran) GTEST_SKIP() << "needs an unprivileged user: " << run.skipped;
  EXPECT_NE(run.output.find("status=1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(R"({"ok":true,"durable":false})"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(R"("notices":["Progress can't be saved: Permission denied"])"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("strikeline: progress can't be saved: Permission denied"), std::string::npos) << run.output;

  const auto tool = RunUnprivileged([&] { return RunBinary("prefs --profile " + Quoted(profile.string()) + " set Cash int 5", input); });
  EXPECT_NE(tool.output.find("status=1\n"), std::string::npos) << tool.output;
  EXPECT_NE(tool.output.find("progress can't be saved: Permission denied"), std::string::npos) << tool.output;
  EXPECT_EQ(std::get<std::int32_t>(Reopen(profile).at("Cash")), 200);
}

}  // namespace
