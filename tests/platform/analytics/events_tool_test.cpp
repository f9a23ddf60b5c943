/*
 * Runs CountEvents over folders of small hand-written logs and compares its status, its report and
 * its error text with what is expected. A test fills a temporary folder, RunEventsTool captures
 * both streams as strings, and the checks read the result. The last test takes another route: it
 * starts the game binary as a child process, so the command line is covered too.
 */
#include "platform/analytics/events_tool.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <array>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace analytics {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;

// One well-formed log line with its newline, so that calls can be joined into a whole file. The
// name goes in without JSON escaping and must not hold quotes or backslashes.
std::string Line(const std::string& name) {
  return R"({"time":"2026-12-23T14:05:01.123Z","session":"0123456789abcdef","name":")" + name + "\"}\n";
}

struct EventsToolRun {
  int status;
  std::string out;
  std::string err;
};

EventsToolRun RunEventsTool(const std::filesystem::path& folder) {
  std::ostringstream out, err;
  const int status = CountEvents(folder, out, err);
  return {status, out.str(), err.str()};
}

TEST(EventsTool, CountsMostFrequentFirstTiesByNameOlderFileIncluded) {
  TempFolder folder;
  // Across both files Menu_Screen comes to 1 + 2 = 3 and Store_Screen to 1 + 1 = 2. Loading and
  // Exit_Screen tie at 1, and Exit_Screen is printed first although Loading was written first.
  WriteFile(folder.path() / "events.1.jsonl", Line("Menu_Screen") + Line("Loading") + Line("Store_Screen"));
  WriteFile(folder.path() / "events.jsonl",
            Line("Menu_Screen") + Line("Store_Screen") + Line("Menu_Screen") + Line("Exit_Screen"));
  const EventsToolRun run = RunEventsTool(folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "3 Menu_Screen\n2 Store_Screen\n1 Exit_Screen\n1 Loading\n");
  EXPECT_EQ(run.err, "");
}

TEST(EventsTool, MalformedLinesAreSkippedAndReportedInOneLine) {
  TempFolder folder;
  // Six lines are malformed: plain text, an array, an object without a name, a numeric name, the
  // torn line and the one with invalid UTF-8. The blank line is neither counted nor reported.
  WriteFile(folder.path() / "events.jsonl",
            Line("Loading") +
                "not json at all\n"
                "[\"Loading\"]\n"
                "{\"time\":\"x\",\"session\":\"y\"}\n"
                "{\"name\":42}\n"
                "{\"name\":\"Loa\n"  // a line torn by a crash
                "\n" +
                Line("Loading") + "\xff\xfe{\n" + "{\"name\":\"Tail\"}");  // last line without '\n'
  const EventsToolRun run = RunEventsTool(folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "2 Loading\n1 Tail\n");
  EXPECT_EQ(run.err, "skipped 6 malformed line(s)\n");
}

TEST(EventsTool, NameWithAControlCharacterStaysOnOneLine) {
  TempFolder folder;
  // The file holds a backslash and an n, which JSON decodes to a real newline. Printing the name
  // quoted and escaped keeps the report at one line per name.
  WriteFile(folder.path() / "events.jsonl", "{\"name\":\"Two\\nLines\"}\n");
  EXPECT_EQ(RunEventsTool(folder.path()).out, "1 \"Two\\nLines\"\n");
}

TEST(EventsTool, EmptyOrMissingFolder) {
  TempFolder folder;
  const EventsToolRun empty = RunEventsTool(folder.path());
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");

  const EventsToolRun missing = RunEventsTool(folder.path() / "absent");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent"), std::string::npos);
}

TEST(EventsTool, UnreadableLogIsAnErrorButTheOtherFileStillCounts) {
  TempFolder folder;
  // A directory in the log's place cannot be read as a file whatever user runs the test, which
  // permission bits would not guarantee for root.
  std::filesystem::create_directory(folder.path() / "events.1.jsonl");
  WriteFile(folder.path() / "events.jsonl", Line("Loading"));
  const EventsToolRun run = RunEventsTool(folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "1 Loading\n");
  EXPECT_NE(run.err.find("events.1.jsonl"), std::string::npos);
}

TEST(EventsTool, IsTheEventsSubcommandOfTheGame) {
  TempFolder folder;
  WriteFile(folder.path() / "events.jsonl", Line("Loading") + Line("Loading"));
  // The folder name comes from mkdtemp: letters, digits and '-' only, safe inside single quotes.
  const std::string command = std::string("'") + STRIKELINE_BINARY + "' events --profile '" +
                              folder.path().string() + "' 2>&1";
  // popen captures standard output only. The 2>&1 in the command adds the error stream, so an
  // unexpected warning would break the exact comparison below.
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
  // pclose returns the wait status, which is 0 only when the child exited normally with code 0.
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "2 Loading\n");
}

}  // namespace
}  // namespace analytics
