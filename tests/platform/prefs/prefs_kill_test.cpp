// A child process writes a long random sequence and reports each write that returned; it is
// killed with SIGKILL at a random moment, and the next open must hold every reported write.
// STRIKELINE_LONG=1 (./test --long) runs hundreds of rounds instead of a few.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

struct Write {
  std::string key;
  prefs::Value value;
};

// The same seed gives the same writes, so the parent knows the write after the last reported one.
class WriteSequence {
 public:
  explicit WriteSequence(std::uint32_t seed) : rng_(seed) {}
  Write Next() {
    Write w{KeyName("Key", rng_() % 40), prefs::Value{}};
    if (rng_() % 2) w.value = static_cast<std::int32_t>(rng_());
    else w.value = prefs::FloatFromBits(static_cast<std::uint32_t>(rng_()));
    return w;
  }

 private:
  std::mt19937 rng_;
};

void Apply(prefs::PrefStore& store, const Write& w) {
  if (const auto* i = std::get_if<std::int32_t>(&w.value)) store.SetInt(w.key, *i);
  else store.SetFloat(w.key, std::get<float>(w.value));
}

[[noreturn]] void RunWriter(const fs::path& folder, std::uint32_t seed, int report_fd) {
  prefs::OpenOptions options;
  options.compact_journal_bytes = 2048;  // compactions often, so kills land inside them too
  std::string error;
  auto store = prefs::PrefStore::Open(folder, prefs::Access::ReadWrite, {}, &error, options);
  if (!store) _exit(3);
  WriteSequence sequence(seed);
  for (std::uint32_t i = 0;; ++i) {
    Apply(*store, sequence.Next());
    if (::write(report_fd, &i, sizeof i) != sizeof i) _exit(4);
    if (i % 97 == 96) store->Sync();  // a scene change now and then
  }
}

int Rounds() {
  const char* long_run = std::getenv("STRIKELINE_LONG");
  return long_run && std::string(long_run) == "1" ? 300 : 12;
}

TEST(PrefStoreKilled, EveryReportedWriteSurvivesSigkill) {
  TempFolder folder;
  prefs::ValueMap model;  // what the profile holds after the rounds so far
  std::mt19937 rng(2024);
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const std::uint32_t seed = static_cast<std::uint32_t>(round) * 7919u + 1u;
    const std::uint32_t kill_after = 1 + rng() % 3000;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RunWriter(folder.path(), seed, fds[1]);
    }
    ::close(fds[1]);

    std::uint32_t reported = 0;  // writes known to have returned
    bool killed = false;
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      reported += static_cast<std::uint32_t>(pending.size() / 4);
      pending.erase(0, pending.size() / 4 * 4);
      if (!killed && reported >= kill_after) {
        ::kill(child, SIGKILL);
        killed = true;
      }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the writer ended by itself, status " << status;

    // The killed child may also have finished the write after its last report.
    WriteSequence sequence(seed);
    for (std::uint32_t i = 0; i < reported; ++i) {
      const Write w = sequence.Next();
      model[w.key] = w.value;
    }
    prefs::ValueMap one_more = model;
    const Write next = sequence.Next();
    one_more[next.key] = next.value;

    LogLines log;
    const auto loaded = Reopen(folder.path(), &log);  // the dead child's lock must not block this
    if (SameMaps(loaded, one_more)) model = one_more;
    ASSERT_TRUE(SameMaps(loaded, model)) << "round " << round << " after " << reported << " reported writes\n"
                                         << "loaded:   " << Describe(loaded) << "\nexpected: " << Describe(model);
    ASSERT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines.front();
  }
}

}  // namespace
