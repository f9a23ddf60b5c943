// The real `strikeline` executable, driven through a pipe as QA scripts drive it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "flow/application.h"
#include "support/temp_folder.h"
#include "temp_content.h"

namespace automation_test {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Runs the built executable through the shell and checks its exit status, standard output and
// standard error. RunStrikeline does this for each test, while StrikelineBinary supplies a
// one-scene content folder and temporary folders for the profile and the redirected files. The
// profile folder stays the same within a test, so a second run can find what the first one saved.
// Paths are put in single quotes for the shell, and a quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ProcessResult {
  // Stays -1 if the pipe cannot be opened, which no test takes for a real exit status.
  int status = -1;
  std::vector<std::string> out;  // standard output, by line
  std::string err;
};

// Runs the executable with `args`, `input` on its standard input.
ProcessResult RunStrikeline(const std::string& args, const std::string& input, const fs::path& scratch) {
  // popen gives a pipe in one direction only, so the input comes from a file and the pipe carries
  // the output. Each run overwrites the files of the one before in the same scratch folder.
  WriteFile(scratch / "in.jsonl", input);
  // args goes in unquoted because it holds several words; callers quote the paths within it.
  const std::string command = ShellQuoted(STRIKELINE_BINARY) + " " + args + " < " +
                              ShellQuoted((scratch / "in.jsonl").string()) + " 2> " +
                              ShellQuoted((scratch / "err.txt").string());
  ProcessResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string text;
  char buffer[4096];
  // Reads to the end of the output before pclose waits for the process, which could otherwise
  // block on a full pipe.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code, so it has to be unpacked before it can be
  // compared with 0 or 1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  // getline adds no empty entry after a final newline, so the size of out is the number of lines
  // printed.
  for (std::string line; std::getline(lines, line);) run.out.push_back(line);
  std::ifstream err(scratch / "err.txt");
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

class StrikelineBinary : public ::testing::Test {
 protected:
  StrikelineBinary() {
    WriteContent(content.path(), "Start",
                 {{"Start", R"({"objects": [{"name": "Canvas", "children": [{"name": "Title",
                     "behaviours": [{"type": "Text", "text": "Strikeline"}]}]}]})"}});
  }
  std::string Args() const {
    // The profile is a folder "p" that the fixture does not create itself. Both paths are quoted,
    // as the result goes to the shell as it is.
    return "--automation --profile " + ShellQuoted((profile.path() / "p").string()) + " --content " +
           ShellQuoted(content.path().string()) + " --load-frames 2 --seed 9";
  }
  TempFolder profile, content, scratch;
};

TEST_F(StrikelineBinary, AnswersEachLineInOrderAndKeepsTheProfile) {
  // Six lines go in and five answers come out: "oops" gets an error without ending the session,
  // and the step after quit is not answered.
  const ProcessResult run = RunStrikeline(Args(),
                                "{\"cmd\":\"set_pref\",\"key\":\"Cash\",\"int\":250}\n"
                                "{\"cmd\":\"step\",\"frames\":2}\n"
                                "oops\n"
                                "{\"cmd\":\"get\",\"path\":\"Canvas/Title\"}\n"
                                "{\"cmd\":\"quit\"}\n"
                                "{\"cmd\":\"step\"}\n",
                                scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 5u) << run.err;
  EXPECT_EQ(run.out[0], R"({"ok":true})");
  // Compared as text, which also fixes the order of the keys and the form 1.0. The frame is 2
  // because only the two stepped frames count.
  EXPECT_EQ(run.out[1], R"({"ok":true,"frame":2,"scene":"Start","timeScale":1.0})");
  EXPECT_EQ(Json::parse(run.out[2])["ok"], false);
  EXPECT_EQ(Json::parse(run.out[3])["text"], "Strikeline");
  EXPECT_EQ(run.out[4], R"({"ok":true})");

  // The next launch finds what the last one wrote, with no quit command: end of input quits too.
  const ProcessResult again = RunStrikeline(Args(), "{\"cmd\":\"prefs\"}", scratch.path());
  EXPECT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(again.out.size(), 1u);
  // The nested braces build the object {"int":250}, so the kind of the preference has to survive
  // the restart along with its value.
  EXPECT_EQ(Json::parse(again.out[0])["prefs"]["Cash"], Json({{"int", 250}}));
}

TEST_F(StrikelineBinary, ASecondInstanceOnTheSameProfileIsRefused) {
  flow::LaunchOptions options;
  // Must be the same path that Args gives, or the two instances would not compete for one profile.
  options.profile = profile.path() / "p";
  options.content = content.path();
  std::string error;
  // Has to stay alive until the child process is done, since it is the running instance that the
  // child must collide with.
  auto running = flow::Application::Launch(options, &error);
  ASSERT_TRUE(running) << error;

  const ProcessResult run = RunStrikeline(Args(), "{\"cmd\":\"state\"}\n", scratch.path());
  EXPECT_EQ(run.status, 1);
  // Even the "state" command gets no answer, so nothing on standard output can be mistaken for
  // one.
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("cannot open the profile"), std::string::npos) << run.err;
  // One newline in all means that the reason fits on a single line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(StrikelineBinary, RefusesBrokenContentInOneLine) {
  // A lone brace is JSON cut short. It is written after the constructor has filled the folder, so
  // this is the game.json the launch reads.
  WriteFile(content.path() / "game.json", "{");
  const ProcessResult run = RunStrikeline(Args(), "", scratch.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("game.json: malformed JSON"), std::string::npos) << run.err;
}

TEST_F(StrikelineBinary, HelpListsTheModesAndTheDefaultModePointsToThem) {
  const ProcessResult help = RunStrikeline("--help", "", scratch.path());
  EXPECT_EQ(help.status, 0);
  std::string text;
  for (const auto& line : help.out) text += line + "\n";
  for (const char* option : {"--automation", "--profile", "--content", "--seed", "--load-frames"})
    EXPECT_NE(text.find(option), std::string::npos) << option;

  // With no arguments the program must fail and name the option to use, not wait for commands.
  const ProcessResult bare = RunStrikeline("", "", scratch.path());
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find("--automation"), std::string::npos) << bare.err;
  EXPECT_EQ(std::count(bare.err.begin(), bare.err.end(), '\n'), 1) << bare.err;
}

// Runs on the content folder in the source tree instead of the small one made by the fixture, so a
// change there can break this test.
TEST(ShippedContent, TheFirstLaunchExampleRunsOnIt) {
  TempFolder profile, scratch;
  std::ifstream example(fs::path(STRIKELINE_SOURCE_DIR) / "examples" / "first-launch.jsonl");
  const std::string script{std::istreambuf_iterator<char>(example), {}};
  // A file that could not be opened reads as empty, so a missing example is reported here before
  // anything is launched.
  ASSERT_FALSE(script.empty());
  const ProcessResult run = RunStrikeline("--automation --profile " + ShellQuoted(profile.path().string()) + " --content " +
                                    ShellQuoted((fs::path(STRIKELINE_SOURCE_DIR) / "content").string()),
                                script, scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // Without this check the loop below would pass on no output at all.
  ASSERT_FALSE(run.out.empty());
  for (const auto& line : run.out) EXPECT_EQ(Json::parse(line)["ok"], true) << line;
}

}  // namespace
}  // namespace automation_test
