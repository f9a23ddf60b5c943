#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/analytics/events_tool.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  CLI::App app{"Strikeline: a single-player first-person shooter"};

  std::string events_profile;
  CLI::App* events = app.add_subcommand("events", "Count the analytics events of the local event log");
  events->add_option("--profile", events_profile, "The profile folder")->type_name("DIR");

  CLI11_PARSE(app, argc, argv);

  if (events->parsed()) {
    std::optional<std::filesystem::path> folder;
    if (events->count("--profile") > 0) folder = events_profile;
    return analytics::CountEvents(platform::ProfileFolder(folder), std::cout, std::cerr);
  }
  std::cout << "Strikeline\n";
  return 0;
}
