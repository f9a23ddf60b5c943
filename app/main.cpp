#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/prefs/prefs_tool.h"

int main(int argc, char** argv) {
  CLI::App app{"Strikeline: a single-player first-person shooter"};

  std::optional<std::string> prefs_profile;
  std::vector<std::string> prefs_args;
  auto* prefs_cmd = app.add_subcommand("prefs", "List, read or write the profile's keys (for QA)");
  prefs_cmd->add_option("--profile", prefs_profile, "Profile folder (default: the player's)");
  prefs_cmd->add_option("args", prefs_args, "get KEY | set KEY int|float VALUE")->allow_extra_args();

  CLI11_PARSE(app, argc, argv);
  if (*prefs_cmd) {
    return prefs::RunPrefsTool(platform::ProfileFolder(prefs_profile), prefs_args, std::cout, std::cerr);
  }
  std::cout << "Strikeline\n";
  return 0;
}
