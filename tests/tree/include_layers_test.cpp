// The layer check (scripts/check-layers) on the shipped tree and on small trees that break it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// The macro has to expand to a string literal, because the path is formed by joining adjacent
// literals at compile time.
const std::string kScript = STRIKELINE_SOURCE_DIR "/scripts/check-layers";

// Naming the interpreter means the script needs no execute permission. The folder in `src` is the
// root that layers are judged from, so the same check runs on the real tree and on made-up ones.
test_support::ProgramRun CheckLayers(const std::string& src) { return test_support::RunProgram({"/usr/bin/python3", kScript, src}); }

TEST(IncludeLayers, TheShippedTreeIncludesOnlyDownward) {
  const test_support::ProgramRun run = CheckLayers(STRIKELINE_SOURCE_DIR "/src");
  EXPECT_EQ(run.status, 0) << run.output;
}

// An empty `said` leaves only the exit status to be checked.
struct TreeCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // path under src, text
  int status;
  std::vector<std::string> said;  // each must appear in the output
};

TEST(IncludeLayers, FaultsAreFoundAndNamedWithTheirLine) {
  const std::string header = "#pragma once\n";
  // The last case includes "flow/missing.h" from platform without creating that file, and still
  // expects status 0: an include counts only if it names a file in the tree.
  const std::vector<TreeCase> cases = {
      {"downward, across several rows",
       {{"platform/engine/engine.h", header},
        {"profile/key.h", header + "#include \"platform/engine/engine.h\"\n"},
        {"frontend/menu.cpp", "#include \"profile/key.h\"\n#include \"platform/engine/engine.h\"\n"},
        {"flow/app.cpp", "#include \"frontend/menu.h\"\n"},
        {"frontend/menu.h", header}},
       0,
       {"includes point down"}},
      {"upward from services into the front end",
       {{"frontend/web_link.h", header}, {"services/hot_games.cpp", "// links\n#include \"frontend/web_link.h\"\n"}},
       1,
       {"services/hot_games.cpp:2:", "\"frontend/web_link.h\"", "services may not include frontend"}},
      {"upward from the platform into game code",
       {{"level/map.h", header}, {"platform/world/grid.h", header + "  #  include \"level/map.h\"\n"}},
       1,
       {"platform/world/grid.h:2:", "platform may not include level"}},
      {"between peers",
       {{"frontend/menu.h", header}, {"level/game_controller.cpp", "#include \"frontend/menu.h\"\n"}},
       1,
       {"level/game_controller.cpp:1:", "level and frontend are peers"}},
      {"a folder without a row",
       {{"tools/thing.h", header}},
       1,
       {"folder 'tools' has no place"}},
      {"headers outside the tree and system headers are not layered",
       {{"platform/engine/engine.h", header + "#include \"SDL.h\"\n#include <nlohmann/json.hpp>\n#include \"flow/missing.h\"\n"}},
       0,
       {}},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so files from one tree cannot affect the next.
    test_support::TempFolder folder;
    for (const auto& [path, text] : c.files) test_support::WriteFile(folder.path() / "src" / path, text);
    const test_support::ProgramRun run = CheckLayers((folder.path() / "src").string());
    EXPECT_EQ(run.status, c.status) << run.output;
    // Parts are searched for separately, so their order in the output does not matter.
    for (const std::string& part : c.said) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
  }
}

}  // namespace
