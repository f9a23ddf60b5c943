// The platform services the engine offers: back key, random integers, the log, quit, links and
// the application identifier.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine_fixture.h"
#include "support/temp_folder.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

using Services = EngineTest;

// The hook samples the key once per frame, so the list has one entry for each step, including the
// one inside Load.
TEST_F(Services, TheBackKeyIsDownDuringExactlyTheNextFrame) {
  std::vector<bool> seen;
  journal().On("A", Stage::Frame, [&](Probe& a) { seen.push_back(a.engine().BackKeyDown()); });
  Load(Node("A"));
  e.PressBackKey();
  Steps(2);
  e.PressBackKey();
  e.PressBackKey();  // twice before a frame is still one press
  Steps(2);
  // Load's frame comes before any press. Each press then gives one true, and the frame after it is
  // false again without a release call.
  EXPECT_THAT(seen, ElementsAre(false, true, false, true, false));
}

TEST(RandomRange, IsUniformInItsRangeAndRepeatsForASeed) {
  engine::EngineConfig config;
  config.seed = 42;
  // Two engines with the same seed, drawn from in turn below. They could not give equal lists if
  // they shared one generator.
  engine::Engine a(config), b(config);
  config.seed = 43;
  engine::Engine c(config);
  std::vector<int> from_a, from_b, from_c;
  std::vector<int> counts(5);
  for (int i = 0; i < 5000; ++i) {
    from_a.push_back(a.RandomRange(10, 15));
    from_b.push_back(b.RandomRange(10, 15));
    from_c.push_back(c.RandomRange(10, 15));
    ASSERT_GE(from_a.back(), 10);
    ASSERT_LT(from_a.back(), 15);
    // Maps the values 10 to 14 to the indexes 0 to 4. The asserts above stop the test before a
    // value outside the range could index past the vector.
    ++counts[static_cast<std::size_t>(from_a.back() - 10)];
  }
  EXPECT_EQ(from_a, from_b);
  EXPECT_NE(from_a, from_c);
  // 5000 draws over 5 values give 1000 each on average. The seed is fixed, so the counts are the
  // same in each run.
  for (int n : counts) EXPECT_NEAR(n, 1000, 150);
  EXPECT_EQ(a.RandomRange(3, 3), 3);  // an empty range gives its minimum
  EXPECT_EQ(a.RandomRange(7, 2), 7);
  // The upper bound is exclusive, which leaves -3 as the only possible value.
  EXPECT_EQ(a.RandomRange(-3, -2), -3);
}

TEST(Log, KeepsLinesInOrderAndSendsThemToTheSink) {
  std::vector<std::string> sink;
  engine::EngineConfig config;
  // The sink refers to the local vector, which is declared before the engine and therefore
  // outlives it.
  config.log_sink = [&](const std::string& line) { sink.push_back(line); };
  engine::Engine e(config);
  e.Log("Medal Is Low");
  e.Log("Cash Add . . . .");
  EXPECT_THAT(e.LogLines(), ElementsAre("Medal Is Low", "Cash Add . . . ."));
  EXPECT_EQ(sink, e.LogLines());
}

TEST(Log, KeepsOnlyTheNewestLinesButTheSinkHearsEveryOne) {
  std::vector<std::string> sink;
  engine::EngineConfig config;
  config.log_lines_kept = 3;
  config.log_sink = [&](const std::string& line) { sink.push_back(line); };
  engine::Engine e(config);
  for (const char* line : {"a", "b", "c", "d", "e"}) e.Log(line);
  EXPECT_THAT(e.LogLines(), ElementsAre("c", "d", "e"));
  // total() counts the lines ever logged, not those still kept.
  EXPECT_EQ(e.LogLines().total(), 5u);
  EXPECT_EQ(sink.size(), 5u);
  EXPECT_EQ(engine::Engine().LogLines().capacity(), engine::kLogLinesKept);
}

TEST(Log, SinceGivesTheKeptLinesAfterThoseSeenAndCountsTheDroppedOnes) {
  engine::LogRing ring(3);
  // Asking an empty ring is allowed and gives no lines.
  EXPECT_TRUE(ring.Since(0).lines.empty());
  for (const char* line : {"a", "b", "c", "d", "e"}) ring.Push(line);  // a and b are gone
  struct Case {
    std::uint64_t seen;
    std::vector<std::string> lines;
    std::uint64_t dropped;
  };
  // "seen" is a count of lines already read, not an index into the ring. Five were pushed and the
  // first two are gone, so a reader at 0 has missed 2 and one at 1 has missed 1. At 4 only "e" is
  // new, and a count beyond the total, such as 9, gives nothing.
  const Case cases[] = {
      {0, {"c", "d", "e"}, 2}, {1, {"c", "d", "e"}, 1}, {2, {"c", "d", "e"}, 0},
      {4, {"e"}, 0},           {5, {}, 0},              {9, {}, 0},
  };
  for (const Case& c : cases) {
    const engine::LogRing::Newer newer = ring.Since(c.seen);
    EXPECT_EQ(newer.lines, c.lines) << "since " << c.seen;
    EXPECT_EQ(newer.dropped, c.dropped) << "since " << c.seen;
  }
  EXPECT_EQ(engine::LogRing(0).capacity(), 1u);  // a ring always holds the newest line
}

// Quit returns to its caller and leaves a flag to be read; the engine object stays usable.
TEST(Quit, IsRecorded) {
  engine::Engine e;
  EXPECT_FALSE(e.QuitRequested());
  e.Quit();
  EXPECT_TRUE(e.QuitRequested());
}

TEST(ApplicationId, HasADefaultAndCanBeConfigured) {
  EXPECT_EQ(engine::Engine().ApplicationId(), "games.strikeline.fps");
  engine::EngineConfig config;
  config.application_id = "games.strikeline.test";
  EXPECT_EQ(engine::Engine(config).ApplicationId(), "games.strikeline.test");
}

// Keeps the links it is given, in order, and starts nothing. The configuration holds a plain
// pointer to it, so it is declared before the engine that uses it.
class RecordingOpener : public engine::LinkOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

TEST(OpenUrl, RecordsEveryLinkAndHandsOnlyWebLinksToTheOpener) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme is matched without regard to case and must be at the very start of the link, with
  // something after it. A space or a line break anywhere refuses the whole link; it is not trimmed
  // or escaped.
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=games.strikeline.fps", true},
      {"http://example.com/privacy", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},  // nothing after the scheme
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://example.com/a b", false},  // spaces never reach the opener
      {"https://example.com/\n--new-window", false},
      {"-https://example.com", false},
      {"", false},
  };
  RecordingOpener opener;
  engine::EngineConfig config;
  config.link_opener = &opener;
  engine::Engine e(config);
  std::vector<std::string> all, web;
  for (const Case& c : cases) {
    e.OpenURL(c.url);
    all.push_back(c.url);
    if (c.opened) web.push_back(c.url);
  }
  // Refused links are recorded too, even the empty one.
  EXPECT_EQ(e.OpenedUrls(), all);
  EXPECT_EQ(opener.opened, web);
}

// The desktop opener gets the link as one argument, with no shell to read ; $( ) or &.
TEST(SystemLinkOpener, PassesTheLinkVerbatimAsOneArgument) {
  namespace fs = std::filesystem;
  const test_support::TempFolder scratch;  // a folder of its own: suites may run side by side
  const fs::path folder = scratch.path();
  const fs::path out = folder / "argv.txt";
  fs::remove(out);
  {
    std::ofstream script(folder / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  fs::permissions(folder / "xdg-open", fs::perms::owner_all);
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder goes in front, so that the lookup by name finds the script before an installed
  // xdg-open.
  setenv("PATH", (folder.string() + ":" + old_path).c_str(), 1);
  const std::string url = "https://example.com/a;touch$IFS/tmp/x&b=$(id)`id`";
  engine::SystemLinkOpener opener;
  opener.Open("file:///etc/passwd");  // refused before anything starts
  opener.Open(url);
  int status = 0;
  // Waiting also makes sure that the script has finished writing before its output is read.
  const pid_t child = waitpid(-1, &status, 0);  // the opener is this process's only child
  // Restored before the assert, which would leave the test early on failure and keep the changed
  // PATH for later tests.
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_GT(child, 0);
  // -1 means that no child is left. A second one still running would give 0, and a finished one
  // its process id.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);  // and there was only the one
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  fs::remove_all(folder);
}

TEST(OpenUrl, WithoutAnOpenerLinksAreOnlyRecorded) {
  engine::Engine e;
  e.OpenURL("https://example.com");
  EXPECT_THAT(e.OpenedUrls(), ElementsAre("https://example.com"));
}

}  // namespace
}  // namespace enginetest
