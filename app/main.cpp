#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "flow/content_checker.h"
#include "platform/analytics/events_tool.h"
#include "platform/paths.h"
#include "platform/prefs/prefs_tool.h"

int main(int argc, char** argv) {
  CLI::App app{"Strikeline: a single-player first-person shooter"};

  std::optional<std::string> prefs_profile;
  std::vector<std::string> prefs_args;
  auto* prefs_cmd = app.add_subcommand("prefs", "List, read or write the profile's keys (for QA)");
  prefs_cmd->add_option("--profile", prefs_profile, "Profile folder (default: the player's)")->type_name("DIR");
  prefs_cmd->add_option("args", prefs_args, "get KEY | set KEY int|float VALUE")->allow_extra_args();

  std::optional<std::string> events_profile;
  auto* events_cmd = app.add_subcommand("events", "Count the analytics events of the local event log");
  events_cmd->add_option("--profile", events_profile, "Profile folder (default: the player's)")->type_name("DIR");

  std::optional<std::string> check_content;
  auto* check_cmd = app.add_subcommand("check-content", "Check the game's content: scenes, catalogues, pictures, clips");
  check_cmd->add_option("--content", check_content, "Content folder (default: the shipped content)")->type_name("DIR");

  CLI11_PARSE(app, argc, argv);

  if (*prefs_cmd) return prefs::RunPrefsTool(platform::ProfileFolder(prefs_profile), prefs_args, std::cout, std::cerr);
  if (*check_cmd) return flow::RunContentCheck(platform::ContentFolder(check_content), std::cout, std::cerr);
  if (*events_cmd) return analytics::CountEvents(platform::ProfileFolder(events_profile), std::cout, std::cerr);
  std::cout << "Strikeline\n";
  return 0;
}
